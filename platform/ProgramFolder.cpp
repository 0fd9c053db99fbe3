#include "platform/ProgramFolder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace platform {
namespace {
std::string& OverrideFolder() {
    static std::string folder;
    return folder;
}

std::string WithTrailingSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// The folder of the executable, as the system names the running program's file (links
// resolved); the current folder when it cannot tell.
std::string ExecutableFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path executable = fs::canonical("/proc/self/exe", ec);
    if (!ec) return executable.parent_path().string();
    const fs::path current = fs::current_path(ec);
    return ec ? std::string() : current.string();
}
}  // namespace

const std::string& ProgramFolder() {
    if (!OverrideFolder().empty()) return OverrideFolder();
    static const std::string folder = WithTrailingSeparator(ExecutableFolder());
    return folder;
}

void SetProgramFolder(const std::string& folder) {
    OverrideFolder() = folder.empty() ? std::string() : WithTrailingSeparator(folder);
}

namespace {
// The folder this program made current last.
std::string& MadeCurrent() {
    static std::string folder;
    return folder;
}
}  // namespace

bool MakeProgramFolderCurrent() {
    const std::string folder = ProgramFolder();
    if (::chdir(folder.c_str()) != 0) return false;
    MadeCurrent() = folder;
    return true;
}

bool KeepProgramFolderCurrent() {
    return ProgramFolder() == MadeCurrent() || MakeProgramFolderCurrent();
}

}  // namespace platform
