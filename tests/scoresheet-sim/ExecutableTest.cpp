// The ravelo-scoresheet-sim program itself: options, the LISTENING line, the exit code.
#include "SimOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

#include "SimServerRunner.h"
#include "SimTestClient.h"

namespace {

using namespace std::chrono_literals;

// Tests the simulator's option parsing and the built program. A table of argument lists, each
// marked valid or not, goes through ParseSimOptions, and the parsed values are checked against the
// defaults and against explicit settings. The program is then started through the shell with
// popen: the test reads its first output line for the two ports it chose, talks to it over a
// client socket, reads the remaining output as the trace until end of file, and takes the exit
// code from the status pclose returns.
std::string Program() { return RAVELO_SIM_PROGRAM; }

struct TOptionCase {
  const char* Name;
  std::vector<std::string> Args;
  bool Valid;
};

void PrintTo(const TOptionCase& c, std::ostream* out) { *out << c.Name; }

const TOptionCase kOptions[] = {
    {"Ports", {"--port", "0", "--log-port=0"}, true},
    {"PasswordVersionLanguage", {"--password", "abc", "--server-version", "52", "--language", "16"}, true},
    // Only the codes the client understands: any other would be read as English.
    {"LanguageItalian", {"--language", "0"}, true},
    {"LanguageEnglish", {"--language=1"}, true},
    {"LanguageByName", {"--language", "it"}, false},
    {"LanguageUnknownCode", {"--language", "2"}, false},
    {"LanguageEmpty", {"--language="}, false},
    {"Switches", {"--no-ack", "--starting-six", "--msg-prefix", "--crlf", "--comma-day-count",
                  "--commands"}, true},
    {"SwitchWithValue", {"--no-ack=1"}, false},
    {"FlowTimes", {"--timeout-ms", "0", "--challenge-expiry-ms=100", "--challenge-review-ms", "1"}, true},
    {"NegativeFlowTime", {"--timeout-ms", "-1"}, false},
    {"ReasonForms", {"--reasons", "plain", "--reasons=none", "--reasons", "unicode"}, true},
    {"UnknownReasonForm", {"--reasons", "hex"}, false},
    {"ZeroPace", {"--pace-ms", "0"}, false},
    {"LineUpWait", {"--lineup-wait-ms", "0", "--lineup-wait-ms=90000"}, true},
    {"NegativeLineUpWait", {"--lineup-wait-ms", "-1"}, false},
    {"PortTooHigh", {"--port", "65536"}, false},
    {"PortWithoutValue", {"--port"}, false},
    {"UnknownOption", {"--portx", "1"}, false},
    {"EmptyUploadFolder", {"--upload-dir", ""}, false},
    {"BadServerVersion", {"--server-version", "5x"}, false},
    {"Faults", {"--faults", "7", "--fault-gap-ms", "100-600000"}, true},
    {"FaultsLargestSeed", {"--faults=4294967295"}, true},
    {"FaultsSeedTooLarge", {"--faults", "4294967296"}, false},
    {"FaultsNegativeSeed", {"--faults", "-1"}, false},
    {"FaultsSeedNoNumber", {"--faults", "seven"}, false},
    {"FaultsWithoutSeed", {"--faults"}, false},
    {"FaultsWithScenario", {"--faults", "7", "--scenario", "steps.txt"}, false},
    {"FaultGapEqualEnds", {"--faults", "1", "--fault-gap-ms=500-500"}, true},
    {"FaultGapReversed", {"--faults", "1", "--fault-gap-ms", "900-500"}, false},
    {"FaultGapTooShort", {"--faults", "1", "--fault-gap-ms", "99-500"}, false},
    {"FaultGapTooLong", {"--faults", "1", "--fault-gap-ms", "100-600001"}, false},
    {"FaultGapOneNumber", {"--faults", "1", "--fault-gap-ms", "500"}, false},
    {"FaultGapNegative", {"--faults", "1", "--fault-gap-ms", "-100-500"}, false},
    {"FaultGapWithoutFaults", {"--fault-gap-ms", "100-200"}, false},
};

class OptionTest : public testing::TestWithParam<TOptionCase> {};

TEST_P(OptionTest, AreReadOrRefused) {
  TSimOptions options;
  std::string error;
  // Each case starts from a fresh TSimOptions and an empty error string, so one case's result
  // cannot leak into another.
  EXPECT_EQ(ParseSimOptions(GetParam().Args, options, error), GetParam().Valid) << error;
  // Parsing must fill the error exactly when it refuses: a refusal with an empty message, or a
  // success that leaves text behind, fails here.
  EXPECT_EQ(error.empty(), GetParam().Valid);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionTest, testing::ValuesIn(kOptions),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(Options, DefaultsAndValues) {
  TSimOptions options;
  std::string error;
  ASSERT_TRUE(ParseSimOptions({}, options, error));
  EXPECT_EQ(options.Port, 50120);
  EXPECT_EQ(options.LogPort, 50121);
  EXPECT_EQ(options.Password, "1234");
  EXPECT_EQ(options.ServerVersion, 50);
  EXPECT_EQ(options.Functionality, "BENCH REFEREE");
  EXPECT_FALSE(options.Language);
  EXPECT_EQ(options.UploadDir, ".");
  EXPECT_TRUE(options.Acknowledge);
  EXPECT_FALSE(options.StartingSix);
  EXPECT_EQ(options.Reasons, "unicode");
  // A pace a person can follow, and a line-up screen left open long enough to place six.
  EXPECT_GE(options.PaceMs, 5000);
  EXPECT_EQ(options.LineUpWaitMs, 60000);
  // FaultSeed tests false when no --faults is given and holds the seed once one is, as the
  // comparison with 42u further down shows.
  EXPECT_FALSE(options.FaultSeed);
  EXPECT_EQ(options.FaultGapMinMs, 30000);
  EXPECT_EQ(options.FaultGapMaxMs, 90000);
  // --help is read as a switch that sets ShowHelp, so parsing still succeeds and the other options
  // in the same list are read.
  ASSERT_TRUE(ParseSimOptions({"--language", "0", "--pace-ms=40", "--help", "--no-ack",
                               "--starting-six", "--challenge-expiry-ms", "250"},
                              options, error));
  EXPECT_EQ(options.Language, "0");
  EXPECT_EQ(options.PaceMs, 40);
  EXPECT_TRUE(options.ShowHelp);
  EXPECT_FALSE(options.Acknowledge);
  EXPECT_TRUE(options.StartingSix);
  EXPECT_EQ(options.ChallengeExpiryMs, 250);
  // "150-2500" is split at the dash into the minimum and maximum gap.
  ASSERT_TRUE(ParseSimOptions({"--faults", "42", "--fault-gap-ms", "150-2500"}, options, error));
  EXPECT_EQ(options.FaultSeed, 42u);
  EXPECT_EQ(options.FaultGapMinMs, 150);
  EXPECT_EQ(options.FaultGapMaxMs, 2500);
  // The refusal says which codes are understood.
  EXPECT_FALSE(ParseSimOptions({"--language", "de"}, options, error));
  // A refusal of "de" must list the understood codes, so it has to contain "16".
  EXPECT_NE(error.find("16"), std::string::npos) << error;
}

TEST(Executable, PrintsItsPortsServesAScenarioAndReturnsItsExitCode) {
  // The scenario waits up to 5000 ms for a REQ_TO from a bench client and then exits with code 5,
  // which the test later reads through pclose.
  const auto scenario = WriteScenario("client 5000\nexpect 5000 REQ_TO\nexit 5\n");
  const std::string command = Program() + " --port 0 --log-port 0 --scenario " +
                              scenario.string() + " --upload-dir " +
                              scenario.parent_path().string();
  FILE* output = ::popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  char first[128] = {};
  // fgets blocks until the program prints its first line, so the client connects only once the
  // server is listening.
  ASSERT_NE(std::fgets(first, sizeof first, output), nullptr);
  unsigned port = 0, logPort = 0;
  // Given port 0 for both, the program reports the ports actually bound, in the form "LISTENING
  // <port> <logPort>".
  ASSERT_EQ(std::sscanf(first, "LISTENING %u %u", &port, &logPort), 2) << first;
  EXPECT_NE(port, logPort);
  {
    // The block ends the client before the output is drained, so its connection is closed while
    // the program finishes the scenario.
    TSimTestClient client(static_cast<std::uint16_t>(port));
    client.Send("7", "REQ_TO", "1");
    EXPECT_TRUE(client.WaitFor("ACK_TO", 2000ms));
  }
  std::string trace;
  char chunk[4096];
  while (std::fgets(chunk, sizeof chunk, output) != nullptr) trace += chunk;
  const int status = ::pclose(output);
  // WIFEXITED rules out a death by signal before WEXITSTATUS is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
  // Trace lines show tabs as the two characters backslash and t; "<<" marks a line received from
  // client 7, and ">>" marks a line sent back to it.
  EXPECT_NE(trace.find("<< 7\\t3\\tREQ_TO\\t1\\t\\t"), std::string::npos) << trace;
  EXPECT_NE(trace.find(">> 3\\t7\\tACK_TO"), std::string::npos) << trace;
  std::filesystem::remove_all(scenario.parent_path());
}

TEST(Executable, HelpDescribesTheScenarioFormatAndBadOptionsFail) {
  FILE* output = ::popen((Program() + " --help").c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::string help;
  char chunk[4096];
  while (std::fgets(chunk, sizeof chunk, output) != nullptr) help += chunk;
  // pclose returns the wait status of the shell running the program; after --help the exit code
  // must be 0.
  EXPECT_EQ(WEXITSTATUS(::pclose(output)), 0);
  for (const char* word : {"--scenario", "expect <ms>", "send <ms> <to> <line>", "--pace-ms",
                           "--commands", "status <code>", "challenge expire 7|8", "match new",
                           "countdown start", "sides switch", "--no-ack", "--starting-six",
                           "link stall <to> <ms>", "link drop <to>", "link latency <to> <ms>",
                           "link chop <to> on|off", "server restart <ms>", "--faults SEED",
                           "--fault-gap-ms MIN-MAX"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  // The shell drops standard error, and an unknown option or a refused language must end the
  // program with code 1.
  EXPECT_EQ(WEXITSTATUS(std::system((Program() + " --nonsense 2>/dev/null").c_str())), 1);
  EXPECT_EQ(WEXITSTATUS(std::system((Program() + " --language de 2>/dev/null").c_str())), 1);
}

TEST(Executable, RunsTheCommandsTypedOnItsStandardInput) {
  // The empty scenario only supplies a temporary folder to serve as the upload directory; the
  // folder is removed at the end.
  const auto folder = WriteScenario("").parent_path();
  // A refused line is noted and the server goes on with the next one.
  const std::string command = "printf 'status 9\nstatus 7\nexit 6\n' | " + Program() +
                              " --port 0 --log-port 0 --commands --upload-dir " +
                              folder.string();
  // Commands are numbered from 1 in the order read, refused ones included: "status 9" is command 1
  // and refused, "status 7" is command 2 and runs, and "exit 6" ends the program with code 6.
  FILE* output = ::popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::string trace;
  char chunk[4096];
  while (std::fgets(chunk, sizeof chunk, output) != nullptr) trace += chunk;
  const int status = ::pclose(output);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 6) << trace;
  EXPECT_NE(trace.find("command 1 refused: usage: status"), std::string::npos) << trace;
  EXPECT_NE(trace.find("command 2: status 7"), std::string::npos) << trace;
  std::filesystem::remove_all(folder);
}

}  // namespace
