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

// Lets the windows settle, then captures the window of that id (with its frame) or "root".
void Capture(const QString& window, const std::string& folder, const std::string& name) {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QProcess::execute("sleep", {"0.5"});
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(QProcess::execute("import", {"-frame", "-window", window,
                                           QString::fromStdString(folder + "/" + name)}),
              0)
        << name;
}

}  // namespace

void CaptureWindow(QWidget& window, const std::string& folder, const std::string& name) {
    Capture(QString::number(window.winId()), folder, name);
}

void CaptureScreen(const std::string& folder, const std::string& name) {
    Capture("root", folder, name);
}
