#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "ProcessSupport.h"
#include "XClient.h"
#include "platform/graphics/Image.h"

// The sample as a user runs it: a headless run that writes its picture, the command line's
// errors, and a window on a virtual X server that takes clicks and closes.

namespace {

namespace fs = std::filesystem;
using sample_test::Child;
using sample_test::run;

const std::string kSample = KR_SAMPLE_BINARY;
// Without a display, whatever the environment running the tests has.
const std::vector<std::string> kNoDisplay = {"DISPLAY"};

fs::path scratchDirectory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir =
      fs::temp_directory_path() / ("kr-sample-" + std::to_string(::getpid()) + "-" + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SampleProcessTest, AHeadlessRunWritesThePageAsPngAndPrintsItsPath) {
  const fs::path dir = scratchDirectory();
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    const char* file;
    bool toldNoDisplay;
  };
  const Case cases[] = {
      {{"--headless", "--png", (dir / "a.png").string()}, {}, "a.png", false},
      // No display: headless without being asked, and said so.
      {{"--png=" + (dir / "b.png").string()}, kNoDisplay, "b.png", true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{kSample};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env = c.env;
    env.push_back("DISPLAY=:4917");  // ignored by --headless
    if (!c.env.empty()) env = c.env;
    const auto start = std::chrono::steady_clock::now();
    auto result = run(argv, env);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(result.out, (dir / c.file).string() + "\n");
    EXPECT_EQ(result.err.find("DISPLAY is not set") != std::string::npos, c.toldNoDisplay)
        << result.err;
    auto image = plat::cg::Image::readPng((dir / c.file).string(), 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 750);  // the default screen, 375 x 667 points at scale 2
    EXPECT_EQ(image->pixelHeight(), 1334);
    EXPECT_EQ(image->pixelAtPoint({5, 660}), 0xffffffffu);  // the white page
  }
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"a.png", "b.png"}));
  fs::remove_all(dir);
}

// A path relative to where the sample was started from, which the user no longer sees once the
// run is over: the printed path is the absolute path of the file written, without the detours.
// Catches: the path printed as given on the command line.
TEST(SampleProcessTest, ARelativePngPathIsPrintedAsTheAbsolutePathOfTheFileWritten) {
  // Resolved as the sample's working directory will be, in case the temporary folder is a link.
  const fs::path dir = fs::canonical(scratchDirectory());
  fs::create_directories(dir / "sub");
  const std::pair<const char*, const char*> cases[] = {{"rel.png", "rel.png"},
                                                       {"./sub/../up.png", "up.png"}};
  for (const auto& [given, file] : cases) {
    auto result = run({kSample, "--headless", "--png", given}, kNoDisplay, 20, dir.string());
    ASSERT_EQ(result.status, 0) << given << ": " << result.err;
    EXPECT_EQ(result.out, (dir / file).string() + "\n") << given;
    EXPECT_TRUE(plat::cg::Image::readPng((dir / file).string(), 2)) << given;
  }
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"rel.png", "sub", "up.png"}));
  fs::remove_all(dir);
}

// The columns' centres in window points, as the sample's --trace prints them once the chart is
// drawn ("column <index> <x> <y>").
std::vector<plat::cg::Point> columnCentres(const std::string& trace) {
  std::vector<plat::cg::Point> centres;
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    int index;
    double x, y;
    if (std::sscanf(line.c_str(), "column %d %lf %lf", &index, &x, &y) == 3) {
      centres.push_back({x, y});
    }
  }
  return centres;
}

// The traced column centres lie on coloured pixels, in the order and at the heights of the values.
TEST(SampleProcessTest, ThePngShowsTheFourColumns) {
  const fs::path dir = scratchDirectory();
  auto result =
      run({kSample, "--headless", "--trace", "--png", (dir / "c.png").string()}, kNoDisplay);
  ASSERT_EQ(result.status, 0) << result.err;
  const auto centres = columnCentres(result.out);
  ASSERT_EQ(centres.size(), 4u) << result.out;
  auto image = plat::cg::Image::readPng((dir / "c.png").string(), 2);
  ASSERT_TRUE(image);
  for (const auto& c : centres) {
    EXPECT_NE(image->pixelAtPoint(c), 0xffffffffu) << c.x << ", " << c.y;
  }
  // 180, 170, 160, 182: left to right, the fourth the tallest, the third the shortest (a column's
  // centre sits higher the taller it is).
  EXPECT_LT(centres[0].x, centres[1].x);
  EXPECT_LT(centres[1].x, centres[2].x);
  EXPECT_LT(centres[2].x, centres[3].x);
  EXPECT_LT(centres[3].y, centres[0].y);
  EXPECT_GT(centres[2].y, centres[1].y);
  fs::remove_all(dir);
}

TEST(SampleProcessTest, ABadCommandLineExitsTwoWithTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--png"}, {"--png="}, {"stray"}, {"--headless", "-x"}};
  for (const auto& args : cases) {
    std::vector<std::string> argv{kSample};
    argv.insert(argv.end(), args.begin(), args.end());
    auto result = run(argv, kNoDisplay);
    EXPECT_EQ(result.status, 2) << args[0];
    EXPECT_NE(result.err.find("usage: ploventa"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
  }
  auto help = run({kSample, "--help"}, kNoDisplay);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST(SampleProcessTest, APngThatCannotBeWrittenExitsOneAndLeavesNothing) {
  const fs::path dir = scratchDirectory();
  fs::create_directories(dir / "taken.png");
  for (const fs::path& target : {dir / "missing" / "x.png", dir / "taken.png"}) {
    auto result = run({kSample, "--headless", "--png", target.string()}, kNoDisplay);
    EXPECT_EQ(result.status, 1) << target;
    EXPECT_NE(result.err.find("cannot write"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
  }
  EXPECT_EQ(entries(dir), std::vector<std::string>{"taken.png"});
  EXPECT_TRUE(fs::is_empty(dir / "taken.png"));
  fs::remove_all(dir);
}

TEST(SampleProcessTest, ADisplayThatCannotBeOpenedIsNamedWithTheWayOut) {
  auto result = run({kSample}, {"DISPLAY=:4917"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("\":4917\""), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
}

// A virtual X server for one test, on a display it picks itself. It must not reset when its last
// client leaves: the short-lived xdotool clients that poll it would otherwise leave it resetting
// just as the sample connects, which refuses the sample now and then.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    server_ = std::make_unique<Child>(
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                 "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      if (::poll(&p, 1, 100) <= 0) continue;
      char c;
      if (::read(fds[0], &c, 1) != 1) break;
      number += c;
    }
    ::close(fds[0]);
    if (number.find('\n') != std::string::npos) name_ = ":" + number.substr(0, number.find('\n'));
  }
  ~VirtualDisplay() { stop(); }
  void stop() {
    if (!server_) return;
    server_->signal(SIGTERM);
    server_->wait(5);
    server_.reset();
  }
  bool ready() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

  // Runs an X tool on this display: its output, trimmed.
  std::string tool(std::vector<std::string> argv, double seconds = 10) const {
    auto result = run(argv, {"DISPLAY=" + name_}, seconds);
    std::string out = result.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
      out.pop_back();
    return out;
  }

 private:
  std::unique_ptr<Child> server_;
  std::string name_;
};

// How long the sample may take to answer in a window test. A wait ends as soon as the answer
// comes; the limit only has to hold on a machine busy with a parallel build, where drawing the
// largest window the host allows takes seconds.
constexpr double kAnswer = 30;

class SampleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/usr/bin/xdotool", X_OK) != 0 || !display.ready())
      GTEST_SKIP() << "Xvfb and xdotool are installed by scripts/install-deps";
  }
  // Starts the sample with a trace and waits for its window: its id, or 0.
  unsigned long startSample() {
    sample = std::make_unique<Child>(std::vector<std::string>{kSample, "--trace"},
                                     std::vector<std::string>{"DISPLAY=" + display.name()});
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAnswer);
    while (std::chrono::steady_clock::now() < end) {
      const std::string id =
          display.tool({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Ploventa$"});
      if (!id.empty()) return std::stoul(id.substr(0, id.find('\n')));
      if (sample->wait(0.1)) break;
    }
    return 0;
  }
  void click(unsigned long window, int x, int y) {
    display.tool({"/usr/bin/xdotool", "mousemove", "--window", std::to_string(window),
                  std::to_string(x), std::to_string(y), "click", "1"});
  }
  VirtualDisplay display;
  std::unique_ptr<Child> sample;
};

TEST_F(SampleWindowTest, TheWindowTakesAClickAsATouchAndClosesCleanly) {
  const unsigned long window = startSample();
  ASSERT_NE(window, 0u) << sample->err();
  const std::string size =
      display.tool({"/usr/bin/xdotool", "getwindowgeometry", std::to_string(window)});
  EXPECT_NE(size.find("800x600"), std::string::npos) << size;
  // The window has no background of its own: the white page is the drawn frame.
  long pixel = -1;
  for (int i = 0; i < 50 && pixel != 0xffffff; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pixel = sample_test::windowPixel(display.name(), window, 790, 590);
  }
  EXPECT_EQ(pixel, 0xffffff);

  click(window, 120, 200);
  ASSERT_TRUE(sample->waitForOutput("touch ended 120.0 200.0", kAnswer)) << sample->out();
  EXPECT_NE(sample->out().find("touch began 120.0 200.0 tap 1"), std::string::npos);
  // A second click at once, a pixel away, is the second tap of a double click.
  click(window, 121, 200);
  ASSERT_TRUE(sample->waitForOutput("tap 2", kAnswer)) << sample->out();

  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(sample_test::requestWindowClose(display.name(), window));
  EXPECT_EQ(sample->wait(kAnswer), 0) << sample->err();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
  EXPECT_NE(sample->out().find("window closed"), std::string::npos);
}

TEST_F(SampleWindowTest, ClickingTheThirdColumnSelectsIt) {
  const unsigned long window = startSample();
  ASSERT_NE(window, 0u) << sample->err();
  ASSERT_TRUE(sample->waitForOutput("column 3 ", kAnswer)) << sample->out();
  const auto centres = columnCentres(sample->out());
  ASSERT_EQ(centres.size(), 4u);
  click(window, static_cast<int>(centres[2].x), static_cast<int>(centres[2].y));
  EXPECT_TRUE(sample->waitForOutput("SelectionChanged 0 2", kAnswer)) << sample->out();
  ASSERT_TRUE(sample_test::requestWindowClose(display.name(), window));
  EXPECT_EQ(sample->wait(kAnswer), 0) << sample->err();
}

TEST_F(SampleWindowTest, ResizesToNothingAndToHugeAndFloodsOfMotionAreSurvived) {
  const unsigned long window = startSample();
  ASSERT_NE(window, 0u) << sample->err();
  const std::string id = std::to_string(window);
  display.tool({"/usr/bin/xdotool", "windowsize", id, "20000", "20000"});
  ASSERT_TRUE(sample->waitForOutput("resize 20000 20000", kAnswer)) << sample->out();
  display.tool({"/usr/bin/xdotool", "windowsize", id, "1", "1"});
  ASSERT_TRUE(sample->waitForOutput("resize 1 1", kAnswer)) << sample->out();
  display.tool({"/usr/bin/xdotool", "windowsize", id, "640", "480"});
  ASSERT_TRUE(sample->waitForOutput("resize 640 480", kAnswer)) << sample->out();

  // Press, a flood of motion, release: one touch, its moves coalesced.
  std::vector<std::string> flood{"/usr/bin/xdotool", "mousemove", "--window", id, "10", "10",
                                 "mousedown",        "1"};
  for (int i = 0; i < 300; ++i) {
    for (const std::string& s : {std::string("mousemove"), std::string("--window"), id,
                                 std::to_string(10 + i % 400), std::to_string(20 + i % 300)})
      flood.push_back(s);
  }
  flood.insert(flood.end(), {"mouseup", "1"});
  const std::size_t before = sample->out().size();
  display.tool(flood, 20);
  ASSERT_TRUE(sample->waitForOutput("touch ended", kAnswer, before)) << sample->out();
  const std::string trace = sample->out().substr(before);
  std::size_t moves = 0;
  for (std::size_t at = trace.find("touch moved"); at != std::string::npos;
       at = trace.find("touch moved", at + 1))
    ++moves;
  EXPECT_GE(moves, 1u);
  EXPECT_LE(moves, 300u);

  display.tool({"/usr/bin/xdotool", "windowclose", id});  // destroyed, not asked
  EXPECT_EQ(sample->wait(kAnswer), 0) << sample->err();
}

TEST_F(SampleWindowTest, TerminationSignalsEndTheRunWithStatusZero) {
  for (int signal : {SIGTERM, SIGINT}) {
    ASSERT_NE(startSample(), 0u) << sample->err();
    sample->signal(signal);
    EXPECT_EQ(sample->wait(kAnswer), 0) << signal << sample->err();
  }
}

TEST_F(SampleWindowTest, LosingTheServerEndsTheRunWithTheReason) {
  ASSERT_NE(startSample(), 0u) << sample->err();
  display.stop();
  EXPECT_EQ(sample->wait(kAnswer), 1) << sample->err();
  EXPECT_NE(sample->err().find("lost the connection"), std::string::npos) << sample->err();
}

}  // namespace
