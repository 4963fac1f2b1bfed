#include "GuardedApplication.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace {

// What the media-information library does with a file name: the process locale turns it into bytes.
std::string NarrowName(const wchar_t *AName)
{
    char Buffer[64] = {};
    const size_t Size = std::wcstombs(Buffer, AName, sizeof Buffer - 1);
    return Size == static_cast<size_t>(-1) ? std::string() : std::string(Buffer, Size);
}

} // namespace

TEST(GuardedApplication, TheCharacterTypeIsUtf8OnceTheApplicationExistsWhateverTheEnvironmentSays)
{
    // The test runner's application object exists; Qt's start has set the locale from LANG again by now.
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    EXPECT_EQ(NarrowName(L"Stra\u00DFe.ogg"), "Stra\xC3\x9F"
                                              "e.ogg");

    const std::string Saved = std::getenv("LANG") ? std::getenv("LANG") : "";
    for (const char *Lang : {"C", "POSIX", ""}) {
        setenv("LANG", Lang, 1);
        EnsureUtf8CType();
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8") << Lang;
        EXPECT_EQ(NarrowName(L"Gr\u00FC\u00DFe.mp4"), "Gr\xC3\xBC\xC3\x9F"
                                                      "e.mp4")
            << Lang;
    }
    setenv("LANG", Saved.c_str(), 1);
    EnsureUtf8CType();
}
