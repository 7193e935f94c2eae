/*
 * Builds the clock editor's preview of one function, given by type and number, as lines ending in
 * CR LF. GetFunctionPreview makes a Preview over the project, code tables, texts and decimal
 * separator and calls Build once. Build looks up the type's record with At and joins function
 * texts, formatted levels and durations, and loaded texts. A type with no case gives an empty
 * string, and so does an absent record except for a general mood. Preview only holds references,
 * so it is used within the single call that creates it.
 */
#include "texts/preview.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/cp1252.h"
#include "platform/text_ids.h"
#include "project/function_types.h"
#include "project/list_access.h"
#include "texts/function_texts.h"
#include "platform/text_util.h"
#include "texts/value_format.h"

namespace vendolar {

namespace {

constexpr const char* kCrLf = "\r\n";

class Preview {
 public:
  Preview(const Project& project, const CodeTables& codes, const Texts& texts, std::string_view sep)
      : project_(project), codes_(codes), texts_(texts), sep_(sep) {}

  std::string Build(int type, long n) const;

 private:
  const Project& P() const { return project_; }
  std::string Function(int type, long n) const {
    return GetFunctionText(project_, codes_, texts_, type, n, kDisplayWithCodeAndNumber, false);
  }
  std::string Level(int type, double v) const { return FormatValue(P(), texts_, kValueLevel, static_cast<float>(v), type, sep_); }
  std::string Duration(double s) const { return FormatValue(P(), texts_, kValueSeconds, static_cast<float>(s), kTypeNone, sep_); }
  std::string Text(int id) const { return texts_.LoadText(id); }

  // Relay, dimmer or motor output: its text, then the channel's values.
  std::optional<std::string> Output(int type, long n, const ChannelRec* channel) const;
  std::string MemberLine(int type, long number, double level) const {
    return Level(type, level) + " " + Function(type, number) + kCrLf;
  }
  std::string Heading(int id) const { return Text(id) + ": " + kCrLf; }
  std::string Indented(const std::string& s) const { return "  " + s + kCrLf; }

  const Project& project_;
  const CodeTables& codes_;
  const Texts& texts_;
  std::string_view sep_;
};

// Gives nothing when the channel is missing or its Kind has no output-kind name, and Build turns
// that into an empty string. A dimmer also shows DimTime halved with one decimal, so DimTime 7
// with separator "." reads "3.5 s ".
std::optional<std::string> Preview::Output(int type, long n, const ChannelRec* channel) const {
  if (!channel) return std::nullopt;
  const auto kind = codes_.OutputKindNameAt(channel->Kind);
  if (!kind) return std::nullopt;
  std::string s(TrimRightBlanks(Function(type, n)));
  s += " ";
  if (type == kTypeDimmer) s += FormatFixed(channel->DimTime / 2.0, 1, sep_) + " s ";
  s += std::to_string(channel->Power) + " VA " + *kind;
  return s;
}

std::string Preview::Build(int type, long n) const {
  const Project& p = P();
  std::string out;
  switch (type) {
    case kTypeNone:
      // An output with no function type is shown by its output text, not by a function text, and
      // only when output n exists.
      if (At(p.Outputs, n)) out = TrimRightBlanks(GetOutputText(project_, codes_, kTypeNone, n, kDisplayWithCodeAndNumber, false));
      break;
    case kTypeRelay:
      out = Output(kTypeRelay, n, RelayChannel(p, n)).value_or("");
      break;
    case kTypeMotorOutput:
      out = Output(kTypeMotorOutput, n, MotorChannel(p, n)).value_or("");
      break;
    case kTypeDimmer:
      out = Output(kTypeDimmer, n, DimmerChannel(p, n)).value_or("");
      break;
    case kTypeTransparent:
      // A transparent function previews the function it points to, with Param1 as the type and
      // Param2 as the number.
      if (const auto* r = At(p.TransparentFunctions, n)) out = TrimRightBlanks(Function(r->Param1, r->Param2));
      break;
    case kTypeFan:
      if (const auto* r = At(p.FanFunctions, n)) {
        out += Level(r->FunctionType, r->Level) + " " + Function(r->FunctionType, r->FunctionNumber) + kCrLf;
        out += Duration(r->Time) + " " + Function(kTypeRelay, r->LightRelay) + kCrLf;
        // Only the two documented modes have a text.
        out += Text(kTextSetting) + ": ";
        // A Mode above 1 leaves the setting line with only its label.
        if (r->Mode <= 1) out += Text(r->Mode == 0 ? kTextFanOnWhenLightOff : kTextFanOnWhenLightOn);
      }
      break;
    case kTypeMotor:
    case kTypeMotorUpDown:
      if (const auto* r = At(p.Motors, n))
        out = Function(kTypeRelay, r->RelayNumber) + kCrLf + Duration(r->Time) + " " + Function(kTypeRelay, r->MotorNumber);
      break;
    case kTypeTimedFunction:
    case kTypeMotionDetector:
      if (const auto* r = At(p.TimedFunctions, n))
        out = Level(r->FunctionType, r->Level) + " " + Duration(r->Time) + " " +
              Function(r->FunctionType, r->FunctionNumber);
      break;
    case kTypeLocalMood:
      if (const auto* r = At(p.LocalMoods, n))
        for (const MoodMemberRec& m : r->Members)
          if (m.FunctionType != 0) out += MemberLine(m.FunctionType, m.FunctionNumber, m.Level);
      break;
    case kTypeTimedLocalMood:
      if (const auto* r = At(p.TimedLocalMoods, n))
        for (const TimedMoodMemberRec& m : r->Members)
          if (m.FunctionType != 0)
            out += Level(m.FunctionType, m.Level) + " " + Duration(m.Value) + " " +
                   Function(m.FunctionType, m.FunctionNumber) + kCrLf;
      break;
    case kTypeGeneralMood: {
      const auto* r = At(p.GeneralMoods, n);
      // One line per relay or dimmer output in the mood (level 3: not in it).
      auto outputLines = [&](int outputType, const auto& levels, long limit) {
        // Index 0 of the level array is never read, and the loop stops at the smaller of the
        // project's limit and the last index. For example, a limit of 32 with 17 levels visits
        // outputs 1..16.
        const long last = std::min<long>(limit, static_cast<long>(levels.size()) - 1);
        for (long i = 1; i <= last; ++i) {
          const auto level = levels[static_cast<std::size_t>(i)];
          if (level != 3) out += MemberLine(outputType, i, level);
        }
      };
      if (r) outputLines(kTypeRelay, r->RelayLevels, p.MaxRelays);
      // The separator lines are added even when the mood is absent, so a missing general mood
      // gives two CR LF pairs rather than an empty string.
      out += kCrLf;
      if (r) outputLines(kTypeDimmer, r->DimmerLevels, p.MaxDimmers);
      out += kCrLf;
      if (r)
        for (std::size_t i = 0; i < 5; ++i) {
          const MoodMemberRec& m = r->Members[i];
          if (m.FunctionType != 0) out += MemberLine(m.FunctionType, m.FunctionNumber, m.Level);
        }
      break;
    }
    case kTypeMessage:
      if (const auto* r = At(p.Messages, n)) {
        // A nonzero Interface is shown by its number, while 0 shows the alarm text for all LCDs.
        if (r->Interface != 0)
          out += Text(kTextMessageOnInterface) + " " + std::to_string(r->Interface) + " " + kCrLf;
        else
          out += Text(kTextAlarmOnAllLcd) + kCrLf;
        // The two message lines are held in CP1252 and converted to UTF-8 for display.
        out += Cp1252ToUtf8(r->Line1.View()) + kCrLf + Cp1252ToUtf8(r->Line2.View()) + kCrLf;
        out += Text(kTextNumberOfBeeps) + ": " + std::to_string(r->Beeps);
      }
      break;
    case kTypeIfThenElse:
      if (const auto* r = At(p.IfThenElseFunctions, n))
        out = Heading(kTextIfConditionTrue) + Indented(Function(r->IfType, r->IfNumber)) + Heading(kTextThen) +
              Indented(Function(r->ThenType, r->ThenNumber)) + Heading(kTextElse) +
              Indented(Function(r->ElseType, r->ElseNumber));
      break;
    case kTypeProcessFunction:
      if (const auto* r = At(p.ProcessFunctions, n)) {
        // Only the three documented effects have a text.
        constexpr int kEffects[] = {kTextProcessEffectMonitoring, kTextProcessEffectOnIfTrue,
                                    kTextProcessEffectOnOffByState};
        // An Effect past the end of the table shows as an empty indented line.
        const std::string effect = r->Effect < std::size(kEffects) ? Text(kEffects[r->Effect]) : std::string();
        out = Heading(kTextEffectAfterActivation) + Indented(effect) + Heading(kTextFunctionToBeMonitored) + Indented(Function(r->MonitorType, r->MonitorNumber)) +
              Heading(kTextFunctionToBeExecuted) + Indented(Function(r->ActionType, r->ActionNumber));
      }
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

// The decimal separator only affects shown decimals: levels, durations and dimmer times.
std::string GetFunctionPreview(const Project& project, const CodeTables& codes, const Texts& texts, int type, long n,
                               std::string_view decimalSeparator) {
  return Preview(project, codes, texts, decimalSeparator).Build(type, n);
}

}  // namespace vendolar
