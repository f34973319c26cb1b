// What the game does to sit well on a desktop: a first window sized for the
// desktop's scale, and every line it writes on stderr starting with its name.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/platform/sdl/DesktopScale.h"
#include "engine/services/ErrorOutput.h"

using namespace Quillfen::Engine;

namespace {

TEST(DesktopScale, FollowsGdkScaleThenXftDpiAndStaysSound) {
    struct Case {
        const char* gdkScale;
        const char* resources;
        float scale;
    };
    const Case cases[] = {
        {nullptr, "", 1.0f},
        {nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2.0f},
        {nullptr, "Xft.dpi: 144", 1.5f},
        {nullptr, "Xft.dpi:\t120\r\n", 1.25f},
        {nullptr, "Xft.dpi:\t72\n", 1.0f},     // never smaller than a plain screen
        {nullptr, "Xft.dpi:\t960\n", 4.0f},    // nor beyond four times
        {nullptr, "Xft.dpi:\tlarge\n", 1.0f},  // not a number
        {nullptr, "Xft.dpiX:\t192\n", 1.0f},   // another resource
        {nullptr, "*Xft.dpi:\t192\n", 1.0f},   // a pattern, not the resource itself
        {"2", "Xft.dpi:\t144\n", 2.0f},        // GTK's own factor first
        {"0", "Xft.dpi:\t144\n", 1.5f},        // an unsound one is ignored
        {"1.5", "", 1.0f},                     // GDK_SCALE is a whole number
        {"", "Xft.dpi:\t192\n", 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gdkScale ? c.gdkScale : "(unset)") + " / " + c.resources);
        EXPECT_FLOAT_EQ(DesktopScale(c.gdkScale, c.resources), c.scale);
    }
}

TEST(DesktopScale, TheWindowGrowsWithTheScaleAndStillFitsTheScreen) {
    struct Case {
        float scale;
        int usableHeight;
        int width, height;
    };
    const Case cases[] = {
        {1.0f, 0, 540, 960},                                // no screen known
        {1.0f, 2160, 540, 960},  {2.0f, 2160, 1080, 1920},  // a 4K screen at twice the size
        {1.5f, 2160, 810, 1440}, {2.0f, 1080, 558, 993},    // too tall: 92 % of the usable height, same shape
        {1.0f, 768, 397, 706},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " on " + std::to_string(c.usableHeight));
        const WindowSize size = ScaledWindowSize(540, 960, c.scale, c.usableHeight);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(ErrorOutput, EveryLineStartsWithTheProgramsNameOnce) {
    std::ostringstream target;
    {
        PrefixedLines lines(target.rdbuf());
        std::ostream out(&lines);
        out << "line 3: unknown command \"bogus\"\n"
            << "quillfen: already named\n"
            << "a board\nB- B-\n\n";
        out << "in " << 2 << std::flush;
        EXPECT_EQ(target.str().find("in 2"), std::string::npos) << "a line goes on only when whole";
        out << " parts\n";
        out << "no newline at the end";
    }
    EXPECT_EQ(target.str(),
              "quillfen: line 3: unknown command \"bogus\"\n"
              "quillfen: already named\n"
              "quillfen: a board\nquillfen: B- B-\nquillfen: \n"
              "quillfen: in 2 parts\n"
              "quillfen: no newline at the end");
}

}  // namespace
