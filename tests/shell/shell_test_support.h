#pragma once
// Helpers of the shell tests: a scratch folder for settings files and a
// string table that records which ids were asked for.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <iterator>
#include <string>
#include <vector>

#include "platform/string_table.h"
#include "shell/captions.h"
#include "support/temp_dir.h"

namespace vendolar::testing {

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps the current directory of the process across a test.
class KeepCurrentDir {
 public:
  KeepCurrentDir() : saved_(std::filesystem::current_path()) {}
  ~KeepCurrentDir() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
  }

 private:
  std::filesystem::path saved_;
};

// Records what the caption routine sets.
class FakeWindow : public CaptionTarget {
 public:
  explicit FakeWindow(std::string name) : name_(std::move(name)) {}
  std::string WindowName() const override { return name_; }
  void SetTitle(const std::string& text) override {
    titles.push_back(text);
    order.push_back("(title)");
  }
  void SetCaption(const std::string& control, int index, const std::string& text) override {
    captions[{control, index}] = text;
    order.push_back(control);
  }
  std::string Caption(const std::string& control, int index = -1) const {
    auto it = captions.find({control, index});
    return it == captions.end() ? std::string("(not set)") : it->second;
  }
  std::vector<std::string> titles;
  std::map<std::pair<std::string, int>, std::string> captions;
  std::vector<std::string> order;

 private:
  std::string name_;
};

}  // namespace vendolar::testing
