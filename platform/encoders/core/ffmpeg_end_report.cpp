#include "platform/encoders/core/ffmpeg_end_report.h"

#include <cstring>

namespace {

// The starts of ffmpeg's messages about an output it could not write.
constexpr std::string_view kWriteErrors[] = {
    "Error writing trailer of ",
    "Error closing file ",
    "av_interleaved_write_frame(): ",
    "Error muxing a packet",
    "Error submitting a packet to the muxer",
};

struct LevelTag {
    std::string_view name;
    bool shown;
};

// ffmpeg's level names as its "level" log flag writes them.
constexpr LevelTag kLevels[] = {
    {"panic", true},    {"fatal", true},  {"error", true},  {"warning", false}, {"info", false},
    {"verbose", false}, {"debug", false}, {"trace", false}, {"quiet", false},
};

struct TaggedLine {
    std::string text;          // the line without its level tag
    std::optional<bool> shown; // the tag's level is shown; none without a tag
};

// A line is "[context @ 0x...] " groups, then "[level] ", then the message.
TaggedLine SplitLevel(std::string_view line)
{
    size_t at = 0;
    while (at < line.size() && line[at] == '[') {
        const size_t close = line.find("] ", at);
        if (close == std::string_view::npos)
            break;
        const std::string_view inside = line.substr(at + 1, close - at - 1);
        for (const LevelTag &level : kLevels) {
            if (inside == level.name) {
                std::string text(line.substr(0, at));
                text += line.substr(close + 2);
                return {text, level.shown};
            }
        }
        if (inside.find(" @ ") == std::string_view::npos)
            break;
        at = close + 2;
    }
    return {std::string(line), std::nullopt};
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// "Error initializing output stream 0:0 -- " with no reason after the dash:
// the reason came on the line before (a header that could not be written).
bool SaysNothing(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return StartsWith(text, "Error initializing output stream ") && text.substr(text.size() - 2) == "--";
}

} // namespace

bool IsOutputWriteError(std::string_view line)
{
    for (const std::string_view start : kWriteErrors) {
        if (StartsWith(line, start))
            return true;
    }
    return false;
}

std::optional<std::string> FfmpegEndReport::read(std::string_view line)
{
    TaggedLine tagged = SplitLevel(line);
    if (tagged.shown)
        m_shown = *tagged.shown;
    const std::string_view text = tagged.text;
    // "video:8kB audio:0kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 75.1%"
    if (StartsWith(text, "video:") && text.find(" audio:") != std::string_view::npos &&
        text.find(" muxing overhead:") != std::string_view::npos)
        m_summarySeen = true;
    if (StartsWith(text, "Output file is empty, nothing was encoded"))
        m_nothingEncoded = true;
    if (IsOutputWriteError(text))
        m_writeFailed = true;
    if (!m_shown || SaysNothing(text))
        return std::nullopt;
    return std::move(tagged.text);
}

std::optional<std::string> ToolCrashNote(int code)
{
    // RunTool gives 128 + the signal; ffmpeg's own exit codes stay below 129 or are 255.
    constexpr int kLastSignal = 64;
    if (code <= 128 || code > 128 + kLastSignal)
        return std::nullopt;
    const int signal = code - 128;
    const char *name = ::strsignal(signal);
    return "ffmpeg crashed (signal " + std::to_string(signal) + "): " + (name ? name : "unknown signal") +
           ". The output is not finished.";
}

OutputVerdict JudgeOutput(const FfmpegEndReport &report, int64_t size)
{
    if (size <= 0)
        return OutputVerdict::NotMade;
    if (report.writeFailed())
        return OutputVerdict::WriteFailed;
    if (report.nothingEncoded())
        return OutputVerdict::NothingEncoded;
    if (!report.summarySeen())
        return OutputVerdict::NoStream;
    return OutputVerdict::Made;
}
