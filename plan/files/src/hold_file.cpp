/*
 * Reads a hold region file: the plan file's region, checked by readRegion, plus an optional
 * "their-reinforcements" count. readHoldRegionFile checks the path's type and reads the bytes,
 * then hands them to readHoldRegion. That function parses them a second time to reach the one key
 * readRegion does not read.
 */
#include "quarn/hold_file.h"

#include "plan_text_pieces.h"

#include "quarn/army_limits.h"
#include "quarn/plan_file.h"
#include "quarn/sentence_text.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

namespace quarn {

HoldTexts readHoldRegion(std::string_view bytes, std::string_view fileName) {
    HoldTexts texts;
    texts.region = readRegion(bytes, fileName); // refuses what is no region file
    // This second parse cannot throw, because readRegion has already parsed the same bytes and
    // refused anything that is not a JSON object of the plan format.
    const auto file = nlohmann::json::parse(bytes.begin(), bytes.end());
    const auto found = file.find("their-reinforcements");
    if (found == file.end()) {
        return texts;
    }
    std::optional<int> count;
    if (found->is_number_integer()) {
        const auto wide = found->get<std::int64_t>();
        // Values below -1 or above maxArmySize become maxArmySize + 1 before the cast, so a value
        // such as 5000000000 cannot wrap into a small int. Values from -1 to maxArmySize pass
        // unchanged.
        count = wide < -1 || wide > maxArmySize ? maxArmySize + 1 : static_cast<int>(wide);
    } else if (found->is_string()) {
        count = detail::wholeNumberText(found->get<std::string>());
    }
    // A float, a boolean, null or a text that wholeNumberText does not read leaves the count empty
    // and fails as BadValue.
    if (!count) {
        detail::failPlanText(PlanTextProblem::BadValue, planFileSource(fileName),
                             Message("{source} has {what} as {kind}, where a whole number "
                                     "belongs.")
                                 .message("what", Message("\"their-reinforcements\""))
                                 .message("kind", jsonKindName(found->type_name())));
    }
    texts.theirReinforcements = *count;
    return texts;
}

HoldTexts readHoldRegionFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    const Message source = planFileSource(name);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // This is tested before the error code, so a path that does not exist reports Missing rather
    // than Unreadable.
    if (status.type() == std::filesystem::file_type::not_found) {
        detail::failPlanText(PlanTextProblem::Missing, source, Message("{source} does not exist."));
    }
    if (error || status.type() != std::filesystem::file_type::regular) {
        detail::failPlanText(PlanTextProblem::Unreadable, source,
                             status.type() == std::filesystem::file_type::directory
                                 ? Message("{source} is a folder, not a file.")
                                 : Message("{source} cannot be read."));
    }
    std::ifstream in(path, std::ios::binary);
    // One byte past the limit is read, so a larger file reaches readRegion with maxPlanFileSize +
    // 1 bytes and fails there as TooLarge.
    std::string bytes(maxPlanFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read sets failbit and eofbit together, which is the normal end. Failbit without
    // eofbit, as when the file did not open, counts as a read failure.
    if (!in && !in.eof()) {
        detail::failPlanText(PlanTextProblem::Unreadable, source,
                             Message("{source} cannot be read."));
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return readHoldRegion(bytes, name);
}

} // namespace quarn
