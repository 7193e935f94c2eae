/*
 * Packs a ClockLine into its fixed 13-byte record and reads one back, one byte per field. The two
 * functions use the same byte order, so reading back a packed line gives the same line; a change
 * to the order must be made in both.
 */
#include "clocks/clock_doc.h"

namespace vendolar {

void PutClockLine(const ClockLine& line, std::span<std::uint8_t, kClockLineBytes> out) {
  out[0] = line.Minute;
  out[1] = line.Hour;
  out[2] = line.Day;
  out[3] = line.Month;
  out[4] = line.Year;
  out[5] = line.Table;
  out[6] = line.RepeatUnit;
  out[7] = line.RepeatCount;
  out[8] = line.FunctionType;
  out[9] = line.FunctionNumber;
  out[10] = line.Level;
  out[11] = line.NextInTable;
  out[12] = line.TableHead;
}

ClockLine GetClockLine(std::span<const std::uint8_t, kClockLineBytes> in) {
  ClockLine line;
  line.Minute = in[0];
  line.Hour = in[1];
  line.Day = in[2];
  line.Month = in[3];
  line.Year = in[4];
  line.Table = in[5];
  line.RepeatUnit = in[6];
  line.RepeatCount = in[7];
  line.FunctionType = in[8];
  line.FunctionNumber = in[9];
  line.Level = in[10];
  line.NextInTable = in[11];
  line.TableHead = in[12];
  return line;
}

}  // namespace vendolar
