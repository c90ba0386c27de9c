// What libraries print on the error output while the sound device opens reaches the log, as
// debug lines for the log files, instead of the player's terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/audio/LibraryChatter.h"

namespace {

TEST(LibraryChatter, LinesPrintedMeanwhileBecomeDebugLinesOfTheLog) {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    sink->set_pattern("%l|%v");
    auto logger = std::make_shared<spdlog::logger>("chatter", sink);
    logger->set_level(spdlog::level::debug);
    const std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    spdlog::set_default_logger(logger);
    {
        const Engine::LibraryChatter quiet;
        // One through the C library's stream, one straight to the descriptor, as libraries do.
        std::fputs("ALSA lib pcm.c:2666: Unknown PCM default\n", stderr);
        const char raw[] = "AL lib: (EE) could not open playback device\n";
        ASSERT_EQ(::write(STDERR_FILENO, raw, sizeof raw - 1),
                  static_cast<ssize_t>(sizeof raw - 1));
    }
    spdlog::info("after");  // the error output is the terminal's again
    spdlog::set_default_logger(previous);

    const std::vector<std::string> lines = sink->last_formatted();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "debug|sound library: ALSA lib pcm.c:2666: Unknown PCM default\n");
    EXPECT_EQ(lines[1], "debug|sound library: AL lib: (EE) could not open playback device\n");
    EXPECT_EQ(lines[2], "info|after\n");
}

}  // namespace
