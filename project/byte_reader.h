#pragma once
// One bounds-checked reader over the bytes of a project file, and the packed
// on-disk layout of every current record, described once as data: each
// record lists its members in file order; numbers are little-endian, texts
// take exactly their width in bytes, arrays are stored element after element.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "project/project.h"

// Plain byte copying needs no coverage feedback: under the fuzzer the
// comparisons of its loops would cost more than the reading itself.
#if defined(__has_feature)
#if __has_feature(coverage_sanitizer)
#define VENDOLAR_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#endif
#endif
#ifndef VENDOLAR_NO_COVERAGE
#define VENDOLAR_NO_COVERAGE
#endif

namespace vendolar {

// File layout of a record: `fields` is a tuple of member pointers in the
// order the file stores them. Every layout, current or older, is declared
// with VENDOLAR_NBT_LAYOUT.
template <typename R>
struct NbtLayout;

#define VENDOLAR_NBT_LAYOUT(Rec, ...)                               \
  template <>                                                       \
  struct NbtLayout<Rec> {                                           \
    static constexpr auto fields = std::make_tuple(__VA_ARGS__);    \
  }

VENDOLAR_NBT_LAYOUT(OutputRec, &OutputRec::Name, &OutputRec::Kind, &OutputRec::Extra);
VENDOLAR_NBT_LAYOUT(InputRec, &InputRec::ShortType, &InputRec::ShortNumber, &InputRec::LongType,
                    &InputRec::LongNumber, &InputRec::Name, &InputRec::Label1, &InputRec::Label2);
VENDOLAR_NBT_LAYOUT(InterfaceRec, &InterfaceRec::Name, &InterfaceRec::Type, &InterfaceRec::Option1,
                    &InterfaceRec::Option2, &InterfaceRec::Inputs);
VENDOLAR_NBT_LAYOUT(AudioZoneRec, &AudioZoneRec::Data, &AudioZoneRec::Name);
VENDOLAR_NBT_LAYOUT(NamedItemRec, &NamedItemRec::Name, &NamedItemRec::Param1, &NamedItemRec::Param2);
VENDOLAR_NBT_LAYOUT(TimedFunctionRec, &TimedFunctionRec::FunctionType, &TimedFunctionRec::FunctionNumber,
                    &TimedFunctionRec::Level, &TimedFunctionRec::Time, &TimedFunctionRec::Name);
VENDOLAR_NBT_LAYOUT(IfThenElseRec, &IfThenElseRec::Name, &IfThenElseRec::IfType, &IfThenElseRec::IfNumber,
                    &IfThenElseRec::ThenType, &IfThenElseRec::ThenNumber, &IfThenElseRec::ThenLevel,
                    &IfThenElseRec::ElseType, &IfThenElseRec::ElseNumber, &IfThenElseRec::ElseLevel);
VENDOLAR_NBT_LAYOUT(FanRec, &FanRec::FunctionType, &FanRec::FunctionNumber, &FanRec::Level, &FanRec::LightRelay,
                    &FanRec::Time, &FanRec::Name, &FanRec::Mode);
VENDOLAR_NBT_LAYOUT(MotorRec, &MotorRec::RelayNumber, &MotorRec::MotorNumber, &MotorRec::Time, &MotorRec::Name,
                    &MotorRec::Extra);
VENDOLAR_NBT_LAYOUT(MoodMemberRec, &MoodMemberRec::FunctionType, &MoodMemberRec::FunctionNumber,
                    &MoodMemberRec::Level);
VENDOLAR_NBT_LAYOUT(TimedMoodMemberRec, &TimedMoodMemberRec::FunctionType, &TimedMoodMemberRec::FunctionNumber,
                    &TimedMoodMemberRec::Level, &TimedMoodMemberRec::Value);
VENDOLAR_NBT_LAYOUT(LocalMoodRec, &LocalMoodRec::Members, &LocalMoodRec::Extra, &LocalMoodRec::Name,
                    &LocalMoodRec::Room, &LocalMoodRec::OutputKind);
VENDOLAR_NBT_LAYOUT(TimedLocalMoodRec, &TimedLocalMoodRec::Extra, &TimedLocalMoodRec::Members,
                    &TimedLocalMoodRec::Name, &TimedLocalMoodRec::Room, &TimedLocalMoodRec::OutputKind);
VENDOLAR_NBT_LAYOUT(GeneralMoodRec, &GeneralMoodRec::RelayLevels, &GeneralMoodRec::DimmerLevels,
                    &GeneralMoodRec::Members, &GeneralMoodRec::Name, &GeneralMoodRec::Room,
                    &GeneralMoodRec::OutputKind);
VENDOLAR_NBT_LAYOUT(SensorRec, &SensorRec::Kind, &SensorRec::Data, &SensorRec::Name);
VENDOLAR_NBT_LAYOUT(SystemSettingsRec, &SystemSettingsRec::Baudrate, &SystemSettingsRec::Text1,
                    &SystemSettingsRec::Text2, &SystemSettingsRec::Text3, &SystemSettingsRec::Text4,
                    &SystemSettingsRec::Text5, &SystemSettingsRec::Text6, &SystemSettingsRec::LanguageOffset,
                    &SystemSettingsRec::Setting1, &SystemSettingsRec::Setting2, &SystemSettingsRec::WorkdayFlags,
                    &SystemSettingsRec::Setting3, &SystemSettingsRec::Setting4, &SystemSettingsRec::Setting5,
                    &SystemSettingsRec::Setting6, &SystemSettingsRec::Setting7, &SystemSettingsRec::Setting8,
                    &SystemSettingsRec::Setting9, &SystemSettingsRec::SettingArray1,
                    &SystemSettingsRec::SettingArray2, &SystemSettingsRec::Setting10,
                    &SystemSettingsRec::Setting11, &SystemSettingsRec::Setting12, &SystemSettingsRec::Setting13,
                    &SystemSettingsRec::Setting14, &SystemSettingsRec::Setting15, &SystemSettingsRec::Setting16,
                    &SystemSettingsRec::Setting17);
VENDOLAR_NBT_LAYOUT(ModemSettingsRec, &ModemSettingsRec::UseModem, &ModemSettingsRec::Extra,
                    &ModemSettingsRec::ModemInit, &ModemSettingsRec::PhoneNumber, &ModemSettingsRec::CallBack);
VENDOLAR_NBT_LAYOUT(ConditionRec, &ConditionRec::Name, &ConditionRec::Data1, &ConditionRec::Data2,
                    &ConditionRec::Data3, &ConditionRec::Data4);
VENDOLAR_NBT_LAYOUT(SettingsBytesRec, &SettingsBytesRec::B0, &SettingsBytesRec::B1, &SettingsBytesRec::B2,
                    &SettingsBytesRec::B3);
VENDOLAR_NBT_LAYOUT(MessageRec, &MessageRec::Name, &MessageRec::Line1, &MessageRec::Line2, &MessageRec::Interface,
                    &MessageRec::Beeps);
VENDOLAR_NBT_LAYOUT(ChannelRec, &ChannelRec::Name, &ChannelRec::Kind, &ChannelRec::Power, &ChannelRec::DimTime,
                    &ChannelRec::Room, &ChannelRec::Extra);
VENDOLAR_NBT_LAYOUT(OutputModuleRec, &OutputModuleRec::Name, &OutputModuleRec::Type, &OutputModuleRec::Address,
                    &OutputModuleRec::Channels);
VENDOLAR_NBT_LAYOUT(ProcessFunctionRec, &ProcessFunctionRec::Name, &ProcessFunctionRec::MonitorType,
                    &ProcessFunctionRec::MonitorNumber, &ProcessFunctionRec::MonitorExtra,
                    &ProcessFunctionRec::Effect, &ProcessFunctionRec::ActionType,
                    &ProcessFunctionRec::ActionNumber, &ProcessFunctionRec::ActionExtra);
VENDOLAR_NBT_LAYOUT(NameRec, &NameRec::Name);
VENDOLAR_NBT_LAYOUT(RoomRec, &RoomRec::Name, &RoomRec::AudioZone, &RoomRec::Sensors, &RoomRec::Extra);

template <typename T>
concept NbtRecord = requires { NbtLayout<T>::fields; };

template <typename T>
struct IsFixedText : std::false_type {};
template <std::size_t N>
struct IsFixedText<FixedText<N>> : std::true_type {};

template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Bytes a value takes in the file.
template <typename T>
constexpr std::size_t PackedSize() {
  if constexpr (std::is_same_v<T, std::uint8_t>) {
    return 1;
  } else if constexpr (std::is_same_v<T, std::int16_t>) {
    return 2;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return 4;
  } else if constexpr (IsFixedText<T>::value) {
    return T::size();
  } else if constexpr (IsStdArray<T>::value) {
    return std::tuple_size_v<T> * PackedSize<typename T::value_type>();
  } else {
    return std::apply(
        [](auto... member) {
          return (std::size_t{0} + ... +
                  PackedSize<std::remove_cvref_t<decltype(std::declval<T&>().*member)>>());
        },
        NbtLayout<T>::fields);
  }
}

// Reads front to back. A value is stored only when all of its bytes are
// there; the first missing byte fails the reader, and every later read
// fails too, so nothing past the end is ever used.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t position = 0)
      : bytes_(bytes), pos_(position <= bytes.size() ? position : bytes.size()) {}

  bool ok() const { return ok_; }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  // Ends the reader as a run-time error would: nothing more is read.
  void Fail() { ok_ = false; }

  bool Read(std::uint8_t& v) {
    const std::uint8_t* p = Take(1);
    if (p) v = p[0];
    return p != nullptr;
  }
  bool Read(std::int16_t& v) {
    const std::uint8_t* p = Take(2);
    if (p) v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    return p != nullptr;
  }
  bool Read(std::int32_t& v) {
    const std::uint8_t* p = Take(4);
    if (p)
      v = static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                    (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
    return p != nullptr;
  }
  template <std::size_t N>
  bool Read(FixedText<N>& text) {
    const std::uint8_t* p = Take(N);
    if (p) std::memcpy(text.bytes.data(), p, N);
    return p != nullptr;
  }
  // Arrays and records: when all of their bytes are there they are decoded
  // in one go; otherwise element by element (field by field), so that what
  // precedes the first missing byte is stored as before.
  template <typename T, std::size_t N>
  bool Read(std::array<T, N>& values) {
    if (ReadWhole(values)) return true;
    for (T& v : values)
      if (!Read(v)) return false;
    return true;
  }
  template <NbtRecord R>
  bool Read(R& record) {
    if (ReadWhole(record)) return true;
    return std::apply([&](auto... member) { return (Read(record.*member) && ...); }, NbtLayout<R>::fields);
  }

 private:
  template <typename T>
  VENDOLAR_NO_COVERAGE bool ReadWhole(T& value) {
    constexpr std::size_t n = PackedSize<T>();
    if (!ok_ || remaining() < n) return false;
    const std::uint8_t* p = bytes_.data() + pos_;
    Decode(p, value);
    pos_ += n;
    return true;
  }

  // Decodes a value whose bytes are known to be there, advancing p.
  VENDOLAR_NO_COVERAGE static void Decode(const std::uint8_t*& p, std::uint8_t& v) { v = *p++; }
  VENDOLAR_NO_COVERAGE static void Decode(const std::uint8_t*& p, std::int16_t& v) {
    v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    p += 2;
  }
  VENDOLAR_NO_COVERAGE static void Decode(const std::uint8_t*& p, std::int32_t& v) {
    v = static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                  (std::uint32_t{p[3]} << 24));
    p += 4;
  }
  template <std::size_t N>
  VENDOLAR_NO_COVERAGE static void Decode(const std::uint8_t*& p, FixedText<N>& text) {
    std::memcpy(text.bytes.data(), p, N);
    p += N;
  }
  template <typename T, std::size_t N>
  VENDOLAR_NO_COVERAGE static void Decode(const std::uint8_t*& p, std::array<T, N>& values) {
    for (T& v : values) Decode(p, v);
  }
  template <NbtRecord R>
  VENDOLAR_NO_COVERAGE static void Decode(const std::uint8_t*& p, R& record) {
    DecodeFields(p, record, std::make_index_sequence<std::tuple_size_v<decltype(NbtLayout<R>::fields)>>{});
  }
  // Field by field, each member named at compile time.
  template <typename R, std::size_t... I>
  VENDOLAR_NO_COVERAGE static void DecodeFields(const std::uint8_t*& p, R& record, std::index_sequence<I...>) {
    (Decode(p, record.*std::get<I>(NbtLayout<R>::fields)), ...);
  }

  const std::uint8_t* Take(std::size_t n) {
    if (!ok_ || remaining() < n) {
      ok_ = false;
      return nullptr;
    }
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace vendolar
