// Preloaded into the program by end-to-end tests (LD_PRELOAD), so that a run loses a folder it named at a known step
// of the run instead of after a guessed time. Every opendir and closedir of the folder QUILLON_VANISH_FOLDER counts
// as one step, from 1; just before step QUILLON_VANISH_AT the folder is renamed to QUILLON_VANISH_TO. Other paths
// pass through untouched.

#include <dirent.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex GLock;
int GSteps = 0;
std::set<DIR *> GOpen;

std::string WithoutTrailingSlashes(const char *APath)
{
    std::string Path = APath ? APath : "";
    while (Path.size() > 1 && Path.back() == '/')
        Path.pop_back();
    return Path;
}

bool IsTheFolder(const char *AName)
{
    const char *Folder = std::getenv("QUILLON_VANISH_FOLDER");
    return Folder && AName && WithoutTrailingSlashes(Folder) == WithoutTrailingSlashes(AName);
}

// Counts a step; at the chosen one the folder goes first. Called under GLock.
void Step()
{
    const char *At = std::getenv("QUILLON_VANISH_AT");
    const char *To = std::getenv("QUILLON_VANISH_TO");
    if (At && To && ++GSteps == std::atoi(At))
        std::rename(WithoutTrailingSlashes(std::getenv("QUILLON_VANISH_FOLDER")).c_str(), To);
}

template <class T> T Next(const char *AName) { return reinterpret_cast<T>(dlsym(RTLD_NEXT, AName)); }

} // namespace

extern "C" DIR *opendir(const char *AName)
{
    static const auto Real = Next<DIR *(*)(const char *)>("opendir");
    if (!IsTheFolder(AName))
        return Real(AName);
    std::lock_guard Guard(GLock);
    Step();
    DIR *Dir = Real(AName);
    if (Dir)
        GOpen.insert(Dir);
    return Dir;
}

extern "C" int closedir(DIR *ADir)
{
    static const auto Real = Next<int (*)(DIR *)>("closedir");
    {
        std::lock_guard Guard(GLock);
        if (GOpen.erase(ADir))
            Step();
    }
    return Real(ADir);
}
