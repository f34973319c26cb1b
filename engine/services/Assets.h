#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quillfen::Engine {

// The game's read-only assets, found under one root folder.
//   text assets:  "Levels/3"        -> <root>/Levels/3.json (or .txt)
//   sprites:      "Link_Blue"       -> <root>/sprites/Link_Blue.svg (or .png)
//   sounds:       "CandyMatch"      -> <root>/sounds/CandyMatch.ogg (or .wav)
class Assets {
public:
    Assets() = default;
    explicit Assets(std::filesystem::path root) : root_(std::move(root)) {}

    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& Root() const { return root_; }

    // Finds the folder that holds the game's assets: an explicit folder when given,
    // then QUILLFEN_ASSETS, then "assets" next to the executable or one or two levels
    // up, then the installed "../share/games/quillfen", then "assets" in the working folder. Empty when none holds
    // game_configuration.json.
    static std::filesystem::path Locate(const std::string& explicitRoot, const char* argv0);
    // The folder of the running executable, as SDL finds it (else from argv0); empty if unknown.
    static std::filesystem::path ExecutableDir(const char* argv0);

    // Text asset by path without extension, read as ReadTextFile reads (a regular file of at
    // most kMaxTextFileBytes, a byte-order mark dropped). Nothing when it does not exist or
    // cannot be read, and then why says why. Paths that climb out of the root ("..") or are
    // absolute are refused.
    std::optional<std::string> ReadText(const std::string& path, std::string* why = nullptr) const;
    bool TextExists(const std::string& path) const;
    std::optional<std::filesystem::path> TextPath(const std::string& path) const;

    // With a sprite variant set ("hc"), sprites/<variant>/NAME comes before sprites/NAME.
    std::optional<std::filesystem::path> SpritePath(const std::string& name) const;

    // Sprites made by code (an SVG text under a name of its own, such as a rounded
    // panel of one exact size); they are drawn like the files and take precedence.
    void AddGeneratedSprite(const std::string& name, std::string svg) { (*generated_)[name] = std::move(svg); }
    const std::string* GeneratedSprite(const std::string& name) const {
        auto it = generated_->find(name);
        return it == generated_->end() ? nullptr : &it->second;
    }
    void SetSpriteVariant(std::string variant) { spriteVariant_ = std::move(variant); }
    const std::string& SpriteVariant() const { return spriteVariant_; }
    std::optional<std::filesystem::path> SoundPath(const std::string& name) const;

private:
    std::optional<std::filesystem::path> Find(const std::string& folder, const std::string& path,
                                              std::initializer_list<const char*> extensions) const;
    std::filesystem::path root_;
    std::shared_ptr<std::map<std::string, std::string>> generated_ =
        std::make_shared<std::map<std::string, std::string>>();
    std::string spriteVariant_;
};

}  // namespace Quillfen::Engine
