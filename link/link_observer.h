#pragma once
// What the link tells the window while it works, and how the window asks
// it to stop. The window implements it; every member has a do-nothing
// default.
#include "link/link_result.h"

namespace vendolar {

// The label text that goes with a progress report: the percentage itself,
// or one of the modem steps (the bar then keeps its value).
enum class ProgressLabel { Percent, ModemInit, ModemCarrierWait, ModemCallbackWait };

// The steps of the all-tables transfer that change what the window shows as
// still to do: the memory tables start and have gone; the images start, one
// has gone to a touch screen (its interface index), all have gone.
enum class AllTransferStep { TablesStarted, TablesDone, ImagesStarted, ImageDone, ImagesDone };

class LinkObserver {
 public:
  virtual ~LinkObserver() = default;
  // `percent` is 0..100; with a modem label it is the bar's unchanged value.
  virtual void Progress(int /*percent*/, ProgressLabel /*label*/) {}
  // The port could not be opened or refused its settings: the window shows
  // its "select another port" message; the link then returns StoppedByUser,
  // so no second message follows.
  virtual void PortRefused() {}
  // One beep: the central unit accepted the connection.
  virtual void Beep() {}
  // A step of the all-tables transfer; `interfaceIndex` goes with ImageDone.
  virtual void AllTransferStepDone(AllTransferStep /*step*/, int /*interfaceIndex*/) {}
  // True asks the transfer to stop (Cancel, or closing the window). Read
  // whenever a wait wakes, and at least every 20 ms by the waits that sleep
  // in intervals; a pause or a wait for a byte sleeps whole, so a stop that
  // must end it at once also calls PollWaits::RequestStop, which wakes it.
  virtual bool StopRequested() { return false; }
  // The transfer run has ended with `result` (the window's run reports it
  // last, from its worker thread; the port is closed by then).
  virtual void RunEnded(LinkResult /*result*/) {}
};

}  // namespace vendolar
