#pragma once
// Helpers of the window tests: the application object, reading captions
// back by control name, and driving modal windows from a timer.
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace vendolar::testing {

// The caption of a control below root as the caption interface set it
// (menu title, action text, button text, group-box title, label text);
// fails the test when no such control exists.
QString CaptionOf(QObject& root, const QString& objectName);

// Runs `act` on the next modal widget that satisfies `match` once it is
// open (polling every few milliseconds, giving up after a few seconds).
void WhenModal(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act);

// Runs `act` on the next pop-up menu once it is open.
void WhenPopup(std::function<void(QWidget*)> act);

template <class W>
void WhenModalOf(std::function<void(W*)> act) {
  WhenModal([](QWidget* w) { return qobject_cast<W*>(w) != nullptr; },
            [act](QWidget* w) { act(qobject_cast<W*>(w)); });
}

std::string ReadWholeFile(const std::filesystem::path& p);

// A file chosen in a dialog changes the working directory; a test that
// chooses one goes back to where it started.
struct KeepWorkingDirectory {
  std::filesystem::path was = std::filesystem::current_path();
  KeepWorkingDirectory() = default;
  KeepWorkingDirectory(const KeepWorkingDirectory&) = delete;
  KeepWorkingDirectory& operator=(const KeepWorkingDirectory&) = delete;
  ~KeepWorkingDirectory() { std::filesystem::current_path(was); }
};

// The main window's status timer sets the title, the Save button and the
// project's name every half second. A test that reads what the timer would
// overwrite holds it (right after Form_Load, before any event is handled);
// a test that reads what the timer shows runs its tick itself. Either way
// no result depends on how fast the machine reaches the next half second.
void HoldStatusTimer(QWidget& mainWindow);
void TickStatusTimer(QWidget& mainWindow);

// The longest a window test waits for an event it needs (a window opening,
// a folder listed by the file dialog's thread); it returns as soon as the
// event is there, so only a failing test waits that long.
inline constexpr int kEventPatienceMs = 30000;

}  // namespace vendolar::testing
