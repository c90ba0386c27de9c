// Read time and peak memory of the toolkit's JSON save reader, per shape of file and size:
//
//     toolwright_json_read_figures [--with-callback-reader] [--limit SECONDS]
//
// Each read runs in a child process (its peak resident memory is the figure) that is stopped
// after --limit seconds. --with-callback-reader also measures the library's callback parser
// charging a budget per event, the reader this one replaced, and the library's own reading
// without a budget.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "toolkit/SaveLoad/BudgetedJsonReader.h"
#include "toolkit/SaveLoad/DecodeBudget.h"

namespace {

using Quillmere::Toolwright::SaveLoad::BudgetedJsonReader;
using Quillmere::Toolwright::SaveLoad::DecodeBudget;

struct Shape {
    const char* name;
    std::function<std::string(size_t)> item;  // the i-th element of a top-level list
};

std::string Make(const Shape& shape, size_t bytes) {
    std::string text = "[";
    for (size_t i = 0; text.size() < bytes; ++i) {
        text.append(i == 0 ? "" : ",").append(shape.item(i));
    }
    return text.append("]");
}

// The replaced reader: the library's callback parser, one charge per event.
bool CallbackRead(const std::string& text) {
    DecodeBudget budget(text.size());
    const auto spend = [&budget](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        size_t cost = 0;
        if (event == Event::object_start) {
            cost = 48;
        } else if (event == Event::array_start) {
            cost = 24;
        } else if (event == Event::key) {
            cost = 96 + parsed.get_ref<const std::string&>().size();
        } else if (event == Event::value) {
            cost = 16 + (parsed.is_string() ? 32 + parsed.get_ref<const std::string&>().size() : 0);
        }
        if (!budget.Spend(cost)) {
            throw std::length_error("over budget");
        }
        return true;
    };
    try {
        return !nlohmann::json::parse(text, spend, false).is_discarded();
    } catch (const std::exception&) {
        return false;
    }
}

// The library's own reading, without any budget: the floor for the time.
bool LibraryRead(const std::string& text) {
    return !nlohmann::json::parse(text, nullptr, false).is_discarded();
}

bool BudgetedRead(const std::string& text) {
    DecodeBudget budget(text.size());
    std::string error;
    return BudgetedJsonReader::Read(text, budget, error).has_value();
}

void Measure(const char* reader, const Shape& shape, size_t bytes, bool (*read)(const std::string&),
             int limitSeconds) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(static_cast<unsigned>(limitSeconds));
        const std::string text = Make(shape, bytes);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = read(text);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        char line[256];
        const int n = std::snprintf(line, sizeof line, "%s %.1f %ld", ok ? "read" : "refused", ms,
                                    usage.ru_maxrss / 1024);
        if (::write(channel[1], line, static_cast<size_t>(n)) < 0) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    char line[256] = {};
    const ssize_t got = ::read(channel[0], line, sizeof line - 1);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::printf("| %-9s | %-14s | %8.1f MB | %s |\n", reader, shape.name,
                static_cast<double>(bytes) / 1e6,
                got > 0 ? line : (WIFSIGNALED(status) ? "stopped at the limit" : "failed"));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    bool withCallback = false;
    int limit = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--with-callback-reader") == 0) {
            withCallback = true;
        } else if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
            limit = std::atoi(argv[++i]);
        }
    }
    const std::vector<Shape> shapes = {
        // 160,000 of them make a valid 2 MB file.
        {"small records",
         [](size_t i) { return "{\"id\":" + std::to_string(10000 + i % 90000) + "}"; }},
        {"empty records", [](size_t) { return std::string("{}"); }},
        {"nested lists", [](size_t) { return std::string("[[[[[]]]]]"); }},
        {"empty strings", [](size_t) { return std::string("\"\""); }},
        {"nulls", [](size_t) { return std::string("null"); }},
        {"long strings", [](size_t) { return "\"" + std::string(100, 'x') + "\""; }},
    };
    std::printf("| reader | shape | file | outcome, ms, peak MiB |\n|---|---|---|---|\n");
    for (const size_t bytes : {size_t{2} * 1000 * 1000, size_t{64} * 1024 * 1024}) {
        for (const Shape& shape : shapes) {
            Measure("budgeted", shape, bytes, BudgetedRead, limit);
            if (withCallback) {
                Measure("callback", shape, bytes, CallbackRead, limit);
                Measure("library", shape, bytes, LibraryRead, limit);
            }
        }
    }
    return 0;
}
