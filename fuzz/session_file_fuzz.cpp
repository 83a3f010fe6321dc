// The reader of session files over arbitrary bytes: a file it takes holds
// answers that read back the same once written again, and replaying them
// into a small dialogue that asks keys and lines in turn ends where they do.
// The first byte names the program the file is read for: even TARVO, odd
// BELKO; the rest is the file.
#include <string>
#include <vector>

#include "fuzz/fuzz_session.h"
#include "platform/files/session_format.h"
#include "platform/files/session_replay.h"

namespace {

// The answers as a file would keep them, written again.
std::string rewritten(const platform::SessionScript& script, const std::string& program) {
  std::string bytes = platform::sessionHeader(program, "1.0.0", "now");
  const platform::SessionScript::Answers answers = script.answers();
  for (size_t k = 0; k < answers.size(); ++k) {
    const platform::SavedAnswer answer = answers[k];
    bytes += "# prompt\n";
    const std::string written = answer.asLine ? platform::answerLine(answer.text) : platform::keyLine(answer.key);
    const std::string_view wait = answer.named ? answer.wait : "any";
    // A refused answer under its own mark, and every other one in the older
    // form, "#! refused" after it: both read back the same.
    if (answer.askedAgain && k % 2 == 0) {
      bytes += platform::refusedAnswerLine(wait, written) + "\n";
    } else {
      bytes += platform::namedAnswerLine(wait, written) + "\n";
      if (answer.askedAgain) bytes += platform::refusedMarkLine();
    }
    if (answer.endsSession) bytes += "#! ends the session\n";
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string program = data[0] % 2 == 0 ? "tarvo" : "belko";
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const platform::Result<platform::SessionScript> read = platform::parseSession(bytes, program);
  if (!read) {
    if (read.reason().empty()) fuzzing::fail("a file refused without a reason", bytes);
    return 0;
  }
  const platform::SessionScript& script = *read;
  if (script.program != program) fuzzing::fail("a file taken for another program", bytes);

  // Written again, the answers read back the same.
  const platform::Result<platform::SessionScript> again = platform::parseSession(rewritten(script, program), program);
  if (!again || again->answers().size() != script.answers().size())
    fuzzing::fail("the answers written again do not read back", bytes);
  for (size_t k = 0; k < script.answers().size(); ++k) {
    const platform::SavedAnswer a = script.answers()[k];
    const platform::SavedAnswer b = again->answers()[k];
    if (!b.named || (a.named && a.wait != b.wait) || a.endsSession != b.endsSession)
      fuzzing::fail("an answer's wait written again reads back otherwise", bytes);
    // A key named by hand (<U+0041>) is written as its character, which a
    // line may also take.
    const bool sameKind = a.asLine == b.asLine || (!a.asLine && platform::keyLine(a.key)[0] != '<');
    if (!sameKind || a.key != b.key || a.askedAgain != b.askedAgain || (a.asLine && a.text != b.text))
      fuzzing::fail("an answer written again reads back otherwise", bytes);
    if (a.key >= 0 && platform::keyFromLine(platform::keyLine(a.key)) != a.key)
      fuzzing::fail("a key's name does not read back", bytes);
  }

  // Replayed: a key, then two lines, and again, until the answers and the
  // keyboard (none) end. Every answer is taken or the replay stops.
  platform::SessionAnswers answers;
  answers.replay(script, "w");
  testing_support::ScriptedConsole console({}, data[0] % 4 < 2);
  console.terminal.setAnswerHook(&answers);
  size_t waits = 0;
  try {
    for (;; ++waits) {
      if (waits > script.answers().size() + 1) fuzzing::fail("more waits than answers", bytes);
      console.terminal.write(waits % 3 == 0 ? "Enter any key " : "Enter a number :");
      if (waits % 3 == 0) {
        console.terminal.readKey({"key"});
      } else {
        const std::string line = console.terminal.readLine({"line"});
        if (line == "0") console.terminal.clear();
      }
    }
  } catch (const testing_support::InputEnded&) {
  }
  return 0;
}
