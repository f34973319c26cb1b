// Every popup and scene, in English and in every shipped language: each text fits its
// box at the size the renderer's best fit draws it (down to the text's minimum size).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/i18n/Translate.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Context.h"
#include "game/tools/ScenarioRunner.h"

using namespace Quillfen;
using namespace Quillfen::Engine;

namespace {

struct Screen {
    std::string name;
    std::vector<std::string> lines;
};

// The screens a player meets: the scenes, the lesson, a feature card, a won and a lost
// level, every page of "How to play", and every popup as its template builds it.
std::vector<Screen> Screens(const std::vector<std::string>& popups) {
    const std::vector<std::string> start = {"seed 1", "clock 2026-12-18 10:00:00",
                                            "pref date_last_played 12/18/2026 00:00:00"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = start;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    std::vector<Screen> screens = {
        {"home", with({"start", "wait 2"})},
        {"map", with({"pref next_level 4", "pref level_stars_1 3", "start", "wait 1", "scene LevelScene", "wait 2"})},
        {"level goals", with({"open 1", "wait 0.6"})},
        {"level", with({"open 1", "wait 3"})},
        {"won level", with({"open 1", "wait 3", "autoplay", "wait 3"})},
        {"lesson", with({"setting tutorial 1", "open 1", "wait 4"})},
        {"card", with({"setting tutorial 1", "pref next_level 9", "open 9", "wait 2"})},
        {"continue offer",
         with({"pref num_coins 3", "level " QUILLFEN_TEST_SCENARIOS "/levels/one_move.json", "board", "UB UB UB UB UB",
               "B- B- B| R| G|", "R| G| O| G| R|", "O| B| G| O| B|", "G| O| B| G| O|", "tap 2 1", "settle", "wait 1"})},
    };
    for (int page = 0; page < 7; ++page) {
        std::vector<std::string> lines = {"start", "wait 1", "popup HowToPlayPopup", "wait 1"};
        for (int i = 0; i < page; ++i) lines.insert(lines.end(), {"click NextButton", "wait 0.5"});
        screens.push_back({"how to play, page " + std::to_string(page + 1), with(lines)});
    }
    for (const std::string& path : popups)
        screens.push_back({path, with({"start", "wait 1", "popup " + path.substr(path.find('/') + 1), "wait 2"})});
    return screens;
}

// "text" at its best-fit size overflowing its box, one line each. The frame's draw list
// as the renderer builds it, measured with the renderer's own text layout (no pixels drawn).
std::vector<std::string> Overflows(Context& ctx, TextRenderer& text) {
    DrawList list;
    DrawListBuilder().Build(ctx, list);
    std::vector<std::string> found;
    for (const DrawItem& item : list) {
        if (item.kind != DrawItem::Kind::Text || item.text.empty()) continue;
        const int px = text.FittedPx(item);
        const auto [w, h] = text.Measure(item.text, static_cast<float>(px), item.bold, item.dst.w);
        // A pixel of rounding either way.
        if (static_cast<float>(w) > item.dst.w + 1 || static_cast<float>(h) > item.dst.h + 1)
            found.push_back("\"" + item.text + "\" is " + std::to_string(w) + "x" + std::to_string(h) + " at " +
                            std::to_string(px) + " px in a box of " + std::to_string(static_cast<int>(item.dst.w)) +
                            "x" + std::to_string(static_cast<int>(item.dst.h)));
    }
    return found;
}

class TranslationFit : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override {
        Language::Use({}, {});
        Language::SetLocaleDir({});
    }
};

}  // namespace

TEST_P(TranslationFit, EveryTextFitsItsBoxOnEveryScreen) {
    const std::string language = GetParam();
    Language::SetLocaleDir(QUILLFEN_TEST_LOCALE);
    ASSERT_EQ(Language::Use(Language::LocaleDir(), {language}), language) << "the catalogue is built";
    std::vector<std::string> popups;
    {
        std::ostringstream out, err;
        Game::Tools::ScenarioRunner probe(QUILLFEN_TEST_ASSETS, out, err);
        popups = probe.context().templates.Paths("Popups/");
    }
    ASSERT_GT(popups.size(), 20u);
    TextRenderer text(nullptr);  // measures only: no texture is made
    ASSERT_TRUE(text.hasFont());
    for (const Screen& s : Screens(popups)) {
        std::ostringstream out, err;
        Game::Tools::ScenarioRunner runner(QUILLFEN_TEST_ASSETS, out, err);
        ASSERT_EQ(runner.Run(s.lines), 0) << s.name << ": " << err.str();
        ASSERT_EQ(Language::Current(), language) << s.name;
        for (const std::string& overflow : Overflows(runner.context(), text))
            ADD_FAILURE() << (language.empty() ? "English" : language) << ", " << s.name << ": " << overflow;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFit, ::testing::Values("", "de", "fr", "es", "pt_BR"),
                         [](const auto& p) { return std::string(*p.param ? p.param : "en"); });
