#pragma once
// The function types: the first byte of every reference to a function in the
// project, the clock lines and the central unit's tables. Their names are
// FunctionTypeName (text 100 + type in the string table).
namespace vendolar {

inline constexpr int kTypeNone = 0;                // also the entries of Outputs, in RemoveItem
inline constexpr int kTypeRelay = 1;               // "Switch"
inline constexpr int kTypeDimmer = 2;              // "Dimming"
inline constexpr int kTypeProcessFunction = 3;
inline constexpr int kTypeIfThenElse = 4;
inline constexpr int kTypeTimedFunction = 5;
inline constexpr int kTypeMotor = 6;               // "Motor Start/Stop"
inline constexpr int kTypeFan = 7;
inline constexpr int kTypeLocalMood = 8;
inline constexpr int kTypeTimedLocalMood = 9;
inline constexpr int kTypeGeneralMood = 10;
inline constexpr int kTypeTransparent = 11;
inline constexpr int kTypeMotionDetector = 12;     // a timed function started by motion
inline constexpr int kTypeClockFunction = 14;      // the regimes
inline constexpr int kTypeFlag = 15;
inline constexpr int kTypeDimmerContinuous = 16;   // a dimmer output, dimmed continuously
inline constexpr int kTypeSensor = 20;
inline constexpr int kTypeFirstSensorFunction = 21;
inline constexpr int kTypeSensorUp = 21;           // the sensor functions: "Up"
inline constexpr int kTypeSensorDown = 22;         // "Down"
inline constexpr int kTypeSensorSwitch = 23;       // "Switch"
inline constexpr int kTypeFrostProtection = 24;
inline constexpr int kTypeSensorNight = 25;        // "Night"
inline constexpr int kTypeSensorDay = 26;          // "Day"
inline constexpr int kTypeLastSensorFunction = 27;
inline constexpr int kTypeSensorValue = 28;
inline constexpr int kTypeTouchScreen = 29;       // an interface of this type is a touch screen
inline constexpr int kTypeLcd = 30;
inline constexpr int kTypeAudioZone = 31;
inline constexpr int kTypeFirstAudioCommand = 32;
inline constexpr int kTypeAudioVolumeUp = 32;      // the audio commands
inline constexpr int kTypeAudioVolumeDown = 33;
inline constexpr int kTypeAudioPower = 34;         // "Power On/Off"
inline constexpr int kTypeAudioAuxExtra = 35;
inline constexpr int kTypeAudioOn = 36;
inline constexpr int kTypeAudioOff = 37;
inline constexpr int kTypeAudioTuner = 38;
inline constexpr int kTypeAudioCd = 39;
inline constexpr int kTypeAudioTape = 40;
inline constexpr int kTypeAudioVideo = 41;
inline constexpr int kTypeAudioAux = 42;
inline constexpr int kTypeAudioVideoExtra = 43;
inline constexpr int kTypeAudioButton = 44;        // "Button"
inline constexpr int kTypeAudioOnExtra = 45;
inline constexpr int kTypeAudioOffExtra = 46;
inline constexpr int kTypeAudioFmExtra = 47;
inline constexpr int kTypeAudioCdExtra = 48;
inline constexpr int kTypeAudioTapeExtra = 49;
inline constexpr int kTypeLastAudioCommand = 49;
inline constexpr int kTypeBuzzer = 51;             // "TP zoemer"
inline constexpr int kTypeButtonSimulation = 52;
inline constexpr int kTypeService = 53;            // the no-action entries
inline constexpr int kTypeMessage = 54;
inline constexpr int kTypeMotorUpDown = 55;
inline constexpr int kTypeCondition = 60;
inline constexpr int kTypeSecurityZone = 61;
inline constexpr int kTypeInterface = 100;
inline constexpr int kTypeRoom = 101;
inline constexpr int kTypeMotorOutput = 103;
inline constexpr int kTypeOutput = 200;           // an entry of Outputs

constexpr bool IsSensorFunction(int type) { return type >= kTypeFirstSensorFunction && type <= kTypeLastSensorFunction; }
constexpr bool IsAudioCommand(int type) { return type >= kTypeFirstAudioCommand && type <= kTypeLastAudioCommand; }

}  // namespace vendolar
