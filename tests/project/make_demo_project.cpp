// Writes the demo project file named by its argument.
#include <exception>
#include <iostream>

#include "demo_project.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_demo_project <output.nbt>\n";
    return 2;
  }
  try {
    vendolar::testing::DemoProject().Save(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
