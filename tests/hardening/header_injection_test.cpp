// A relay or redirect address taken from the environment may hold carriage
// returns and line feeds; they are dropped from the "Location:" line, so a
// visitor who controls the value cannot add a header or start the body.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/hardening/visit.h"
#include "tests/program_run.h"

namespace tks::hardening {
namespace {

struct InjectionCase {
  std::string name;
  std::string script;                      ///< takes the address from $NEXT
  std::map<std::string, std::string> env;  ///< besides PATH and TZ
  std::string location;                    ///< the whole first line of the answer
};

const std::string kHostile = "http://a.example/\r\nSet-Cookie: stolen=1\r\n\r\n<b>";

TEST(HeaderInjection, LineBreaksAreDroppedFromLocation) {
  const std::vector<InjectionCase> cases = {
      {"redirect",
       "redirect $NEXT\ncount = 1\n",
       {{"NEXT", kHostile}},
       "Location: http://a.example/Set-Cookie: stolen=1<b>\n"},
      {"silent redirect",
       "silent\nredirect $NEXT\ncount = 1\n",
       {{"NEXT", kHostile}},
       "Location: http://a.example/Set-Cookie: stolen=1<b>\n"},
      {"relay",
       "relay $NEXT when cookie \"m\" = \"yes\"\ncount = 1\n",
       {{"NEXT", kHostile}, {"HTTP_COOKIE", "m=yes"}},
       "Location: http://a.example/Set-Cookie: stolen=1<b>\n"},
      {"lone carriage returns and line feeds",
       "redirect $NEXT\ncount = 1\n",
       {{"NEXT", "http://a.example/\rX-One: 1\nX-Two: 2"}},
       "Location: http://a.example/X-One: 1X-Two: 2\n"},
  };
  for (const InjectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedTempDir dir;
    write_file(dir.path() / "script.tks", c.script);
    e2e::RunSetup visit;
    visit.program = TICKARD_PATH;
    visit.args = {"-n", "script.tks"};
    visit.env = visit_environment();
    visit.env.insert(c.env.begin(), c.env.end());
    visit.work_dir = dir.path().string();
    const e2e::ProgramRun run = e2e::run_program(visit);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.location);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    EXPECT_EQ(run.out.find("\nSet-Cookie"), std::string::npos);
  }
}

}  // namespace
}  // namespace tks::hardening
