#pragma once
// The language-dependent code tables: names and short codes of function
// types, module types, regimes, output kinds and repeat units. Filled once
// at start-up (table mode of SetLanguage); the codes are fixed literals.
//
// Reads are bounded: an index past a table gives nothing (std::nullopt),
// never a read past the array. An entry inside the table that was never
// filled gives its initial content (the empty text).
#include <array>
#include <optional>
#include <string>

#include "platform/texts.h"
#include "project/list_access.h"

namespace vendolar {

struct CodeTables {
  std::array<std::string, 255> FunctionTypeName;
  std::array<std::string, 255> FunctionTypeCode;
  std::array<std::string, 255> ModuleTypeName;
  std::array<std::string, 255> ModuleTypeCode;
  std::array<std::string, 7> RegimeName;
  std::array<std::string, 3> NoActionName;
  std::array<std::string, 255> OutputKindName;
  std::array<std::string, 11> RepeatUnitName;  // 50 characters each once filled (initially 50 x code 0)
  std::array<std::string, 255> ModuleGroupName;
  std::array<std::string, 11> SensorTypeName;
  std::array<std::string, 4> YesTrueFalseName;
  std::array<std::string, 11> SystemTypeName;

  CodeTables() { RepeatUnitName.fill(std::string(50, '\0')); }

  std::optional<std::string> FunctionTypeNameAt(long i) const { return At(FunctionTypeName, i); }
  std::optional<std::string> FunctionTypeCodeAt(long i) const { return At(FunctionTypeCode, i); }
  std::optional<std::string> ModuleTypeNameAt(long i) const { return At(ModuleTypeName, i); }
  std::optional<std::string> ModuleTypeCodeAt(long i) const { return At(ModuleTypeCode, i); }
  std::optional<std::string> RegimeNameAt(long i) const { return At(RegimeName, i); }
  std::optional<std::string> NoActionNameAt(long i) const { return At(NoActionName, i); }
  std::optional<std::string> OutputKindNameAt(long i) const { return At(OutputKindName, i); }
  std::optional<std::string> RepeatUnitNameAt(long i) const { return At(RepeatUnitName, i); }
  std::optional<std::string> ModuleGroupNameAt(long i) const { return At(ModuleGroupName, i); }
  std::optional<std::string> SensorTypeNameAt(long i) const { return At(SensorTypeName, i); }
  std::optional<std::string> YesTrueFalseNameAt(long i) const { return At(YesTrueFalseName, i); }
  std::optional<std::string> SystemTypeNameAt(long i) const { return At(SystemTypeName, i); }

 private:
  template <std::size_t N>
  static std::optional<std::string> At(const std::array<std::string, N>& a, long i) {
    if (const std::string* entry = vendolar::At(a, i)) return *entry;
    return std::nullopt;
  }
};

// Table mode of SetLanguage: fills every listed entry from the current
// language block, array by array in the documented order.
void SetLanguageTables(CodeTables& tables, const Texts& texts);

}  // namespace vendolar
