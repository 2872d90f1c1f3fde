// The timed input script: what each line means, and the message a bad line gets.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/input.hpp"
#include "temp_folder.hpp"

namespace vorlen::testing {
namespace {

using platform::InputEvent;

// A tap or key line unfolds into two events, the press in its own frame and the release in the
// next: "3 tap 100 200" gives "3 down 100 200" and "4 up", "2 key back" gives "2 keydown back" and
// "3 keyup back". The result is ordered by frame, not by line, which is why the key written after
// the others comes out first. Within frame 3 the tap's down stays ahead of the keyup, as in the
// script.
TEST(InputScript, LinesBecomeFrameStampedEvents) {
    const std::string script =
        "# a comment line\n"
        "3 tap 100 200\n"
        "5 down 10.5 20 1   # trailing comment\n"
        "6 move 11 21 1\n"
        "7 up 1\n"
        "2 key back\n"
        "9 keydown space\n"
        "12 keyup space\n";
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(platform::parseInputScript(script, "s.txt", events, error)) << error;
    std::vector<std::string> lines;
    for (const auto& e : events) lines.push_back(platform::formatInputEvent(e));
    // Touch 0 is left out of the formatted line, while touch 1 is written at its end.
    EXPECT_EQ(lines, (std::vector<std::string>{"2 keydown back", "3 down 100 200", "3 keyup back",
                                               "4 up", "5 down 10.5 20 1", "6 move 11 21 1",
                                               "7 up 1", "9 keydown space", "12 keyup space"}));
}

// The coordinates are compared for exact equality, so the formatter must write enough digits for
// 0.1 and 959.75 to come back as the same number. The tap-free lines cover both an omitted touch
// and a given one.
TEST(InputScript, FormattedEventsReadBackTheSame) {
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(platform::parseInputScript("1 down 0.1 959.75\n2 move 640 0 1\n3 up\n4 key left\n",
                                           "a", events, error));
    std::string again;
    for (const auto& e : events) again += platform::formatInputEvent(e) + "\n";
    std::vector<InputEvent> reread;
    ASSERT_TRUE(platform::parseInputScript(again, "b", reread, error)) << error;
    // An assertion that stops the test, because the loop below indexes both lists by the length of
    // the first.
    ASSERT_EQ(reread.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(reread[i].frame, events[i].frame);
        EXPECT_EQ(reread[i].kind, events[i].kind);
        EXPECT_EQ(reread[i].x, events[i].x);
        EXPECT_EQ(reread[i].y, events[i].y);
        EXPECT_EQ(reread[i].touch, events[i].touch);
    }
}

// Typed text keeps every byte, whatever it is: the game cleans it where it takes it.
TEST(InputScript, TypedTextReadsBackByteForByte) {
    // The typed text is a std::string so that the case with a zero byte keeps all three of its
    // bytes; a plain C string would end after the "a". The literal with the accents is split in
    // two because the "a" of "and" is a hex digit and would otherwise be read into the escape
    // before it. Space, % and # need escaping since they separate words, start an escape and start
    // a comment.
    const struct {
        std::string typed;
        const char* line;
    } cases[] = {
        {"Ana", "4 text Ana"},
        {"Ana Bea", "4 text Ana%20Bea"},
        {"\xc3\x91" "and\xc3\xba", "4 text %C3%91and%C3%BA"},
        {"50%#", "4 text 50%25%23"},
        {"\b", "4 text %08"},
        {"\r", "4 text %0D"},
        {std::string("a\0b", 3), "4 text a%00b"},
        {"\xff", "4 text %FF"},
    };
    // Each case runs both ways, event to line and line to event, so an error made alike in writing
    // and reading still shows against the fixed text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        InputEvent e;
        e.frame = 4;
        e.kind = InputEvent::Text;
        e.text = c.typed;
        EXPECT_EQ(platform::formatInputEvent(e), c.line);
        std::vector<InputEvent> events;
        std::string error;
        ASSERT_TRUE(platform::parseInputScript(c.line, "t", events, error)) << error;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, InputEvent::Text);
        EXPECT_EQ(events[0].text, c.typed);
    }
    std::vector<InputEvent> events;
    std::string error;
    // The formatter writes upper-case digits, but a script written by hand may not: %4a is byte
    // 0x4A, "J", and %62 is "b", with the plain "c" kept as it is.
    ASSERT_TRUE(platform::parseInputScript("4 text %4a%62c", "t", events, error));
    EXPECT_EQ(events[0].text, "Jbc") << "lower-case hex digits too";
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"tap 1 2", "s.txt:2: expected a frame number of 1 or more, found 'tap'"},
        {"0 tap 1 2", "s.txt:2: expected a frame number of 1 or more, found '0'"},
        {"-4 up", "s.txt:2: expected a frame number of 1 or more, found '-4'"},
        {"5", "s.txt:2: expected an event after the frame number"},
        {"5 jump 1 2",
         "s.txt:2: unknown event 'jump' (tap, down, move, up, key, keydown, keyup, text)"},
        {"5 text", "s.txt:2: 'text' needs one word of typed text, with %XX for a byte"},
        {"5 text Ana Bea", "s.txt:2: 'text' needs one word of typed text, with %XX for a byte"},
        {"5 text Ana%2", "s.txt:2: 'text' needs one word of typed text, with %XX for a byte"},
        {"5 text %G1", "s.txt:2: 'text' needs one word of typed text, with %XX for a byte"},
        {"5 tap 1", "s.txt:2: 'tap' needs X and Y"},
        {"5 tap x 2", "s.txt:2: 'tap' needs X and Y"},
        {"5 tap 700 2", "s.txt:2: position 700 2 is off the 640 x 960 screen"},
        {"5 tap nan nan", "s.txt:2: 'tap' needs X and Y: nan is not a finite number"},
        {"5 move 3 -nan", "s.txt:2: 'move' needs X and Y: -nan is not a finite number"},
        {"5 down inf 2", "s.txt:2: 'down' needs X and Y: inf is not a finite number"},
        {"5 tap 1 1e999", "s.txt:2: 'tap' needs X and Y: 1e999 is not a finite number"},
        {"5 tap 1 2 3", "s.txt:2: too many words for 'tap'"},
        {"5 down 1 2 2", "s.txt:2: touch must be 0 or 1, found '2'"},
        {"5 up 0 0", "s.txt:2: too many words for 'up'"},
        {"5 key enter", "s.txt:2: unknown key 'enter' (back, left, right, space)"},
        {"5 keydown", "s.txt:2: 'keydown' needs one key: back, left, right or space"},
    };
    for (const auto& c : cases) {
        std::vector<InputEvent> events;
        std::string error;
        EXPECT_FALSE(platform::parseInputScript(std::string("1 tap 5 5\n") + c.line + "\n", "s.txt",
                                                events, error))
            << c.line;
        EXPECT_EQ(error, c.message) << c.line;
    }
}

TEST(InputScript, FilesThatAreNoScriptAreReported) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    // This has to come before the thread starts: a failed assertion returns from the test, and
    // destroying a thread that has not been joined ends the whole program.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::signal(SIGPIPE, SIG_IGN);  // the writer learns of the reader's end from its failed write
    // A writer that never stops, as a FIFO fed by a program without end.
    std::thread writer([&] {
        // Opening a FIFO for writing blocks until someone opens it for reading, so the thread
        // waits here until the loop below reaches the last case.
        std::FILE* out = std::fopen(fifo.c_str(), "wb");
        if (!out) return;
        const std::string line(4096, '#');
        // The loop has no end of its own. It stops when the loader closes its side and a write
        // comes back short.
        while (std::fwrite(line.data(), 1, line.size(), out) == line.size()) {
        }
        std::fclose(out);
    });
    // The last two sources never reach an end of file, so the loader can answer only by giving up
    // once it has read past its limit. The FIFO also shows that the limit applies to a pipe that
    // is fed bit by bit.
    const struct {
        std::string path, error;
    } cases[] = {
        {"/nonexistent/script.txt", "/nonexistent/script.txt: cannot read the input script"},
        {folder.str(), folder.str() + ": is a folder, not an input script"},
        {"/dev/zero", "/dev/zero: longer than 64 MB; not an input script"},
        {fifo, fifo + ": longer than 64 MB; not an input script"},
    };
    for (const auto& c : cases) {
        std::vector<InputEvent> events;
        std::string error;
        // These checks let the test go on after a failure, so that the FIFO is still opened and
        // the writer is still joined.
        EXPECT_FALSE(platform::loadInputScript(c.path, events, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    // The reader has gone: the writer's next write fails and it ends.
    writer.join();
}

// A pipe is read only until its end comes or the wait runs out: one that no program writes to,
// or whose writer stays open and says nothing more, is reported instead of holding the game
// before its first frame for ever. A writer that writes its script and closes is read whole.
TEST(InputScript, APipeThatDoesNotEndInTimeIsReported) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::signal(SIGPIPE, SIG_IGN);  // a writer whose reader has gone learns it from a failed write
    const std::chrono::milliseconds wait{200};
    const std::string late = fifo +
                             ": the script did not end within 0.2 s (a pipe with no writer, or one "
                             "that stopped writing); not an input script";
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(platform::loadInputScript(fifo, events, error, wait)) << "no writer";
    EXPECT_EQ(error, late);

    // A writer that writes a line and then stays, saying nothing, until told to go.
    std::mutex mutex;
    std::condition_variable told;
    bool go = false;
    std::thread idle([&] {
        std::FILE* out = std::fopen(fifo.c_str(), "wb");
        if (!out) return;
        std::fputs("1 tap 5 5\n", out);
        std::fflush(out);
        std::unique_lock<std::mutex> lock(mutex);
        told.wait(lock, [&] { return go; });
        std::fclose(out);
    });
    error.clear();
    EXPECT_FALSE(platform::loadInputScript(fifo, events, error, wait)) << "an idle writer";
    EXPECT_EQ(error, late);
    {
        std::lock_guard<std::mutex> lock(mutex);
        go = true;
    }
    told.notify_all();
    // Should the writer not have come to the pipe before the wait ran out, it waits in its
    // opening for a reader: this one lets it through.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    idle.join();
    if (reader >= 0) ::close(reader);

    std::thread writer([&] {
        std::FILE* out = std::fopen(fifo.c_str(), "wb");
        if (!out) return;
        std::fputs("1 tap 5 5\n3 key back\n", out);
        std::fclose(out);
    });
    ASSERT_TRUE(platform::loadInputScript(fifo, events, error, std::chrono::milliseconds{10000}))
        << error;
    writer.join();
    EXPECT_EQ(events.size(), 4u);
}

}  // namespace
}  // namespace vorlen::testing
