// ENGINE.LOG: its exact bytes, appending, and the two failures.
#include "harness.h"

#include <fcntl.h>
#include <unistd.h>

using namespace sim;

class log_ : public enginetest {};

static std::string line(const std::string &digits)
{
    return digits + "\r\n";
}

// The descriptor open on ENGINE.LOG, or -1.
static int logdescriptor()
{
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.filename() == "ENGINE.LOG")
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

// Points the open log's descriptor at a device that takes no data, so the
// next line cannot be written.
static void fillthedisk()
{
    int fd = logdescriptor();
    ASSERT_GE(fd, 0) << "the log is not open";
    int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    dup2(full, fd);
    close(full);
}

TEST_F(log_, switchingonwritesTthenonelineaturn)
{
    // T = -1, the first difference 2: T logs as -1, 1, 3, 5
    type({chr('1'), F3, up, chr('2'), F7, F5, F5, F5, F5, F10});
    EXPECT_EQ(run(), 0);
    std::string expected = line(std::string(31, '9')) + line(digits31("1")) + line(digits31("3"))
        + line(digits31("5"));
    EXPECT_EQ(readlog(), expected);
    EXPECT_EQ(expected.size(), 4u * 33);
}

TEST_F(log_, eachlinereachesthefileatonce)
{
    std::vector<std::string> seen;
    auto look = [&] { seen.push_back(readlog()); };
    machine.atkeyread[2] = look;  // after F7
    machine.atkeyread[6] = look;  // after F5 (to RUN) and one turn
    type({F7, F5, F5, chr('x')});
    EXPECT_EQ(run(), -1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], line(digits31("0")));
    EXPECT_EQ(seen[1], line(digits31("0")) + line(digits31("0")));
}

TEST_F(log_, onoffonwritesthesameTtwiceandappends)
{
    {
        std::FILE *f = std::fopen("ENGINE.LOG", "wb");
        std::fputs("earlier\r\n", f);
        std::fclose(f);
    }
    type({chr('7'), F7, F7, F7, F10});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(readlog(), "earlier\r\n" + line(digits31("7")) + line(digits31("7")));
    EXPECT_EQ(logon, 1);  // quitting closes the file and leaves the flag
    if (std::filesystem::exists("/proc/self/fd")) {
        EXPECT_EQ(logdescriptor(), -1);
    }
}

TEST_F(log_, themenumarksthelog)
{
    const menuplace menu = menuof(false);
    type({F7});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(text(menu.marker("LOG"), menu.line, 1), "*");
    sim::reset();
    type({F7, F7});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(text(menu.marker("LOG"), menu.line, 1), " ");
}

TEST_F(log_, afilethatcannotbeopenedisreportedandtriedagain)
{
    for (bool palmtop : {false, true}) {
        SCOPED_TRACE(palmtop ? "HP 95LX" : "PC");
        sim::reset();
        std::filesystem::remove_all("ENGINE.LOG");
        std::filesystem::create_directory("ENGINE.LOG");
        // after the first F7 and two more keys, the way is made free
        machine.atkeyread[6] = [] { std::filesystem::remove("ENGINE.LOG"); };
        type({F7, F5, F5, chr('2'), F7});
        EXPECT_EQ(press({}, palmtop), -1);
        int column = palmtop ? 0 : 5, line_ = palmtop ? 14 : 22;
        EXPECT_EQ(text(column, line_, 31), "Could not open file ENGINE.LOG!");
        EXPECT_EQ(logon, 1);
        const menuplace menu = menuof(palmtop);
        EXPECT_EQ(text(menu.marker("LOG"), menu.line, 1), "*");
        // the turn made while the file could not be opened logged nothing
        EXPECT_EQ(readlog(), line(digits31("0")));

        sim::reset();
        std::filesystem::remove_all("ENGINE.LOG");
        std::filesystem::create_directory("ENGINE.LOG");
        type({F7});
        EXPECT_EQ(press({}, palmtop), -1);
        EXPECT_EQ(logon, 0);
        EXPECT_EQ(logfile, nullptr);
        EXPECT_EQ(text(menu.marker("LOG"), menu.line, 1), " ");
        std::filesystem::remove_all("ENGINE.LOG");
    }
}

TEST_F(log_, alinethatcannotbewrittenendsthelogandsaysso)
{
    if (!std::filesystem::exists("/dev/full") || !std::filesystem::exists("/proc/self/fd"))
        GTEST_SKIP() << "no /dev/full or /proc/self/fd here";
    for (bool palmtop : {false, true}) {
        SCOPED_TRACE(palmtop ? "HP 95LX" : "PC");
        sim::reset();
        std::filesystem::remove("ENGINE.LOG");
        machine.atkeyread[4] = fillthedisk;  // after F7 and F5 to RUN mode
        type({F7, F5, F5, F5});
        EXPECT_EQ(press({}, palmtop), -1);
        int column = palmtop ? 0 : 5, line_ = palmtop ? 14 : 22;
        EXPECT_EQ(text(column, line_, 32), "Could not write file ENGINE.LOG!");
        EXPECT_EQ(logon, 0);
        EXPECT_EQ(logfile, nullptr);
        const menuplace menu = menuof(palmtop);
        EXPECT_EQ(text(menu.marker("LOG"), menu.line, 1), " ");
        // the turns went on, and only the line before the failure is kept
        EXPECT_EQ(turns, 2);
        EXPECT_EQ(readlog(), line(digits31("0")));
    }

    // a log that cannot take even its first line
    sim::reset();
    std::filesystem::remove("ENGINE.LOG");
    std::filesystem::create_symlink("/dev/full", "ENGINE.LOG");
    type({F7});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(text(5, 22, 32), "Could not write file ENGINE.LOG!");
    EXPECT_EQ(logon, 0);
    const menuplace menu = menuof(false);
    EXPECT_EQ(text(menu.marker("LOG"), menu.line, 1), " ");
}
