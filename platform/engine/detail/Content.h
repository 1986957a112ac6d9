#pragma once
// Reading the game's content files: shared by resources, object files and scenes. Only the
// engine's .cpp files include this.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/BuiltinResources.h"

namespace engine::detail {

// The whole file, or none when it can't be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
// The JSON in `text`; a malformed text is an Error line naming `file` and the line and column.
std::optional<Json> ParseJson(const std::string& text, std::string_view file);
// Logs what the reader met in `file`: failures as Errors ("... not loaded"), skips as Warnings.
void ReportIssues(std::string_view file, const FieldReader& reader);

// A settings asset from its JSON object (SettingsAsset.cpp); none when the reader failed.
std::shared_ptr<Asset> ReadSettings(const Json& in, const AssetRequest& request, FieldReader& reader);

// The name of the file that holds the resource at `path`, as log lines give it
// ("Resources/LevelPrefabs/Level_3.json").
std::string ResourceFileName(std::string_view path);

// A file of the current engine's content folder ("Scenes/Game.json"); empty when the engine has
// no content folder, so that nothing is read from wherever the process happens to run.
std::filesystem::path ContentFile(std::string_view relative);

constexpr std::string_view kContentTag = "Resources";

}  // namespace engine::detail
