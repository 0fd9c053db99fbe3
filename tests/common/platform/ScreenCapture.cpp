/*
 * Reads the screenshot folder from the environment, and captures one window or the whole screen by
 * running the external import command after letting the Qt event loop run. A nonzero exit code
 * from the command is reported as a test failure that names the file.
 */
#include "ScreenCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QWidget>
#include <cstdlib>

std::string ScreenshotFolder() {
    const char* folder = std::getenv("VELTRANOVA_SCREENSHOTS");
    return folder ? folder : "";
}

namespace {

// Handles pending events, waits half a second in an external sleep while the X server and window
// manager draw, then handles the events that arrived meanwhile.
void Settle() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QProcess::execute("sleep", {"0.5"});
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

}  // namespace

void CaptureWindow(QWidget& window, const std::string& folder, const std::string& name) {
    Settle();
    // The native window id is what import's -window option takes.
    const QString id = QString::number(window.winId());
    EXPECT_EQ(QProcess::execute(
                  "import", {"-frame", "-window", id, QString::fromStdString(folder + "/" + name)}),
              0)
        << name;
}

void CaptureScreen(const std::string& folder, const std::string& name) {
    Settle();
    EXPECT_EQ(QProcess::execute("import", {"-window", "root",
                                           QString::fromStdString(folder + "/" + name)}),
              0)
        << name;
}
