/*
 * Implements DcuEvents by turning each callback into one text entry, the event name and its
 * arguments in parentheses, and appending it to the public vector seen in call order, so a test
 * can compare everything a receiver raised against one expected list. Every override forwards to
 * the private variadic Add, which does all the formatting in one place. The classic locale and
 * twelve significant digits make a double such as 79.5 print as "79.5" on every machine, with no
 * trailing zeros or digit grouping.
 */
#pragma once
// Records the test control's events as text, one entry each, in order:
// "Relay(5,1)", "ErrMsg(0,All OK)", "Temperature(1,79.5)".
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "testcontrol/dcu_events.h"

namespace vendolar::testing {

class RecordingEvents : public DcuEvents {
 public:
  // Public so that tests can read it, or clear it between steps; the class itself only ever
  // appends.
  std::vector<std::string> seen;

  void ErrMsg(std::int16_t err, const std::string& msg) override { Add("ErrMsg", err, msg); }
  void TpKey(std::int16_t tp, std::int16_t key, std::int16_t state) override { Add("TpKey", tp, key, state); }
  void Report(std::int16_t fnc, std::int16_t nbr, std::int16_t state) override { Add("Report", fnc, nbr, state); }
  void Relay(std::int16_t nbr, std::int16_t state) override { Add("Relay", nbr, state); }
  void Dimmer(std::int16_t nbr, std::int16_t state) override { Add("Dimmer", nbr, state); }
  void LocalMood(std::int16_t nbr, std::int16_t state) override { Add("LocalMood", nbr, state); }
  void TimedLocalMood(std::int16_t nbr, std::int16_t state) override { Add("TimedLocalMood", nbr, state); }
  void GeneralMood(std::int16_t nbr, std::int16_t state) override { Add("GeneralMood", nbr, state); }
  void Temperature(std::int16_t sens, double state) override { Add("Temperature", sens, state); }
  void Light(std::int16_t sens, double state) override { Add("Light", sens, state); }
  void Humidity(std::int16_t sens, double state) override { Add("Humidity", sens, state); }
  void Audio(std::int16_t zone, std::int16_t state) override { Add("Audio", zone, state); }
  void TemperatureSet(std::int16_t sens, double state) override { Add("TemperatureSet", sens, state); }
  void LightSet(std::int16_t sens, double state) override { Add("LightSet", sens, state); }
  void Regime(std::int16_t state) override { Add("Regime", state); }
  void Flag(std::int16_t nbr, std::int16_t state) override { Add("Flag", nbr, state); }
  void Proces(std::int16_t nbr, std::int16_t state) override { Add("Proces", nbr, state); }
  void Condition(std::int16_t nbr, std::int16_t state) override { Add("Condition", nbr, state); }

 private:
  // The fold expression writes sep before each argument and then sets it to ",", so no comma comes
  // before the first one: Add("Relay", 5, 1) gives "Relay(5,1)" and Add("Regime", 2) gives
  // "Regime(2)". The std::int16_t arguments print as numbers because that type is not a character
  // type.
  template <typename... A>
  void Add(const char* name, const A&... args) {
    std::ostringstream out;
    // Keeps '.' as the decimal point and turns off digit grouping, so 944060 prints as "944060"
    // whatever the global locale is.
    out.imbue(std::locale::classic());
    // With the default float format this counts significant digits. With the default of 6, 2371373
    // would print as "2.37137e+06"; with 12 it prints whole, and 0.78 still prints as "0.78".
    out.precision(12);
    out << name << '(';
    const char* sep = "";
    ((out << sep << args, sep = ","), ...);
    out << ')';
    seen.push_back(out.str());
  }
};

}  // namespace vendolar::testing
