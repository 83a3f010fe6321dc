#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/graphics_screen.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/screen_grid.h"

namespace platform {

// Where keys come from: the keyboard of a terminal, or a script.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key. When input has ended this does not return: the session
  // ends there (see ConsoleSession).
  virtual int readKey() = 0;
  // True when a key is waiting or arrives within the time; the key is left
  // for the next readKey.
  virtual bool keyWaiting(int milliseconds) = 0;
  // A person at a keyboard, whose lines are edited key by key; otherwise a
  // script whose lines are read whole.
  virtual bool interactive() const = 0;
  // Not interactive only: the next line, without its line end.
  virtual std::string readScriptLine() = 0;
  // True when the input already holds what comes next (a script's bytes
  // read or ready to be read, its end), so that the next read does not
  // wait: output need not go out before it. False for a person at a
  // keyboard, who sees every echo at once. A source that answers true
  // must send the terminal's output (Terminal::flush) before any read that
  // would wait after all.
  virtual bool inputWaiting() { return false; }
  // True for keys that have none and never will: those of the run that
  // tries a well file's values before any screen. The terminal then reads
  // nothing from them; it says its input has ended (Terminal::inputEnded),
  // for the dialogue to leave its run. A keyboard's or a script's end never
  // comes here: the session ends at that read (see ConsoleSession).
  virtual bool exhausted() const { return false; }
};

// How a screen device shows the screen that the Terminal keeps (the text
// grid, and the graphics screen's cells): each is a renderer of that one
// model, and none is given anything to parse back.
enum class Rendering {
  kVt,     // the VT writer's bytes (vt_writer), to a terminal
  kCells,  // the model itself, drawn whole at every flush (the Windows console)
  kPlain,  // plain text lines (plain_screen), to a file or pipe
};

// Where the screen goes.
class ScreenDevice {
 public:
  virtual ~ScreenDevice() = default;
  // Asked once, when the Terminal is made.
  virtual Rendering rendering() const { return Rendering::kVt; }
  // The bytes of the rendering: VT bytes, or plain lines. Not for kCells.
  virtual void send(std::string_view bytes) = 0;
  // Told just before the graphics screen is shown and just after it is left,
  // so that every way out of the program can leave it too.
  virtual void graphicsMode(bool /*shown*/) {}
  // kCells: the text grid, cursor and all, or the graphics screen while it
  // is shown (graphics not null), to draw whole; at every flush that has
  // something new.
  virtual void present(const ScreenGrid& /*text*/, const GraphicsScreen* /*graphics*/) {}
};

class PlainScreen;

class Terminal;

// A wait for input, named by the dialogue that waits: the name stays the
// same from one version to the next, so that a saved answer can be given
// back at the wait of its name ("operator", "point 2 pressure", "print?";
// see gas/waits.h and oil/waits.h). A name holds no ":". A system wait is
// one the system adds (the printer's notice, the small-window notice): no
// answer from a file is given to it, and its answer is not kept in one. An
// optional wait is one that a run makes only where its screen can be shown
// (the chart's key, at a terminal that draws it): a run that leaves it out
// says so (Terminal::passOver), so that a saved answer of it is passed over
// too, and a saved session that has no answer for it goes on after it.
struct Wait {
  std::string name;
  bool system = false;
  bool optional = false;
};

// --- Answers from a saved session, and the record of answers taken ---------
// A terminal with a hook asks it before every wait for a key or a line
// (keyWaiting aside, which takes nothing): the hook may give the answer
// instead of the keys, and is told every answer taken from the keys, every
// answer the dialogue refused, and the end of the session.
class AnswerHook {
 public:
  enum class Kind { Key, Line };
  virtual ~AnswerHook() = default;
  // The screen is up to date. A key or a line to take as if typed, or
  // nothing; the hook may write a notice on the terminal first. A system
  // wait should be given nothing.
  virtual std::optional<int> keyInstead(Terminal& terminal, const Wait& wait) = 0;
  virtual std::optional<std::string> lineInstead(Terminal& terminal, const Wait& wait) = 0;
  // An answer taken from the keys, after the last keyInstead or lineInstead.
  virtual void keyTaken(const Wait& wait, int key) = 0;
  virtual void lineTaken(const Wait& wait, const std::string& line) = 0;
  // The dialogue refused the answer it just took at the wait (given by the
  // hook or typed), and asks again.
  virtual void refused(const Wait& wait) = 0;
  // The same, with the reason the dialogue tells for it; by default the
  // reason is not looked at.
  virtual void refusedBecause(const Wait& wait, std::string_view) { refused(wait); }
  // The dialogue ended the session with the answer it just took: the
  // program ends on it.
  virtual void sessionEnded() = 0;
  // True while answers are still to come from the hook.
  virtual bool answersWaiting() const = 0;
  // The dialogue leaves out an optional wait that another run may have made.
  virtual void passedOver(const Wait& /*wait*/) {}
};
// ---------------------------------------------------------------------------

// The 80 x 25 text screen and the keyboard, as both programs use them. The
// grid (and the graphics screen's cells) is the screen's exact content: the
// one model, which the device's renderer shows. Output is gathered and sent
// to the device in one piece before every wait for input that really waits;
// while the answer is already there (given by the hook, or waiting in the
// input: a well file, a session file, piped keys) it is sent only when
// enough has gathered, so a long history costs a few large writes instead
// of one per answer.
class Terminal {
 public:
  Terminal(KeySource& keys, ScreenDevice& device);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // UTF-8 text at the cursor; "\n" goes to the start of the next line and
  // the screen scrolls up when the bottom row is passed.
  void write(std::string_view text);
  // Text that is known to hold only printable ASCII characters (see
  // printableAsciiLength), as write takes it, without looking for others.
  void writeAscii(std::string_view text);
  // A line of printable ASCII characters, then the line end: as write of
  // the text and "\n". The lines of a table that scrolls go to the device
  // as they come, but only the last screenful of them is put in the grid,
  // when it is next looked at: the lines before would scroll away. So is
  // the ASCII text of a row that is not yet ended (a prompt, and the line
  // a script answers it with): see hold.
  void writeAsciiLine(std::string_view text);
  // Every cell blank; the cursor does not move.
  void clear();
  // Row and column counted from 0 from the top-left corner.
  void moveCursor(int row, int column);

  // One key, not echoed, at the named wait.
  int readKey(const Wait& wait);
  // True once a wait found no answer and keys that have none (see
  // KeySource::exhausted): from then on every read gives nothing at once
  // (key 0, an empty line), the hook is asked for nothing and told of no
  // refusal, and the dialogue's loops end its run instead of asking again.
  bool inputEnded() const { return inputEnded_; }
  // One line, echoed and editable while typed (Backspace, Delete, Left,
  // Right, Home, End, Ctrl-U), ended by Enter, which moves the cursor to the
  // next line and is not stored; at the named wait.
  std::string readLine(const Wait& wait);
  // Told by the dialogue where it refuses the answer just taken at the wait,
  // before it asks again.
  void refused(const Wait& wait, std::string_view reason = {});
  // An optional wait this run does not make (its screen cannot be shown).
  void passOver(const Wait& wait);
  // Told by the dialogue when the answer just taken ends the session.
  void sessionEnded();
  // True when a key is waiting or arrives within the time; it stays waiting.
  bool keyWaiting(int milliseconds);
  // A person at a keyboard; false when the keys come from a script.
  bool interactive() const { return keys_.interactive(); }

  // The graphics screen: the terminal's alternate screen, cleared, with the
  // cursor hidden. The text grid is kept meanwhile, unchanged.
  void enterGraphics();
  // Text on the graphics screen at a row and column, in a colour; gathered
  // and sent like all output. Control characters are left out.
  void drawGraphics(int row, int column, std::string_view text, int colour = kNoColour);
  // Back to the text screen, cursor shown, drawn again as it was.
  void leaveGraphics();
  bool inGraphics() const { return graphics_; }

  // Sends what has been gathered.
  void flush();
  // The session ends: what has been gathered is sent, and the plain lines
  // write the rest of the screen (once; nothing is written after it).
  void finish();

  // Answers given and recorded elsewhere (nullptr: none); see AnswerHook.
  void setAnswerHook(AnswerHook* hook) { hook_ = hook; }
  // How many times the screen has been cleared.
  long clears() const { return clears_; }
  // Sends the whole grid again, e.g. after the window was resized; on the
  // graphics screen, what was drawn on it.
  void redraw();

  const ScreenGrid& screen() const {
    settle();
    return grid_;
  }
  int row() const {
    settle();
    return grid_.row();
  }
  // After a held line the cursor is at the start of the next one, or at
  // the end of the held text of a row not yet ended.
  int column() const {
    if (heldCount_ == 0) return grid_.column();
    return heldOpen_ ? static_cast<int>(lastHeld().size()) : 0;
  }
  // What the graphics screen shows (blank when it is not shown).
  const GraphicsScreen& graphicsScreen() const { return graphicsScreen_; }

 private:
  void put(char32_t character);
  void putAscii(std::string_view text);
  void sendCursor();
  // A wait for input: the plain lines write the rows up to the cursor.
  void waiting();
  // Before a wait whose answer the hook gave (answered) or the input holds:
  // output goes out only when enough has gathered; otherwise it goes out now.
  void sendBeforeWait(bool answered);
  // Printable ASCII text (see printableAsciiLength), and the line end when
  // it ends the row, held as the end of the held lines instead of put in
  // the grid, and sent to the device as any text: false, and nothing done,
  // where it cannot be held (the plain lines, a row begun in the grid, text
  // that would reach the row's last column, where the grid wraps).
  bool hold(std::string_view text, bool endsRow);
  // A script's line or a given answer as the programs take it (without
  // the characters the line editor would not have taken), shown as typed
  // and ended by Enter.
  void echo(std::string& line);
  // The held lines into the grid.
  void settle() const;
  const std::string& lastHeld() const { return heldLines_[(heldFirst_ + heldCount_ - 1) % kScreenRows]; }
  std::string editLine();

  KeySource& keys_;
  ScreenDevice& device_;
  const Rendering rendering_;
  const bool vt_;     // the VT writer's bytes are made
  const bool cells_;  // the device draws the model at every flush
  // kCells: how much the model has changed since the last flush (about a
  // byte a character), for a long table to be drawn as it goes.
  size_t changes_ = 0;
  void changed(size_t amount) {
    if (cells_) changes_ += amount;
  }
  // Enough gathered to go out without waiting for the next input.
  bool due() const;
  std::unique_ptr<PlainScreen> plain_;  // kPlain only
  // Brought up to date with the held lines whenever it is looked at.
  mutable ScreenGrid grid_;
  // The last screenful of lines sent but not yet in the grid (a ring), and
  // how many lines before them scrolled away unwritten. Each begins a row;
  // the last one may be a row not yet ended (heldOpen_), the cursor after
  // it. A long history of prompts and piped answers, as a long table,
  // then costs no work in the grid for the rows that scroll away.
  mutable std::array<std::string, kScreenRows> heldLines_;
  mutable int heldFirst_ = 0;
  mutable int heldCount_ = 0;
  mutable long heldSkipped_ = 0;
  mutable bool heldOpen_ = false;
  std::string pending_;
  bool graphics_ = false;
  GraphicsScreen graphicsScreen_;
  std::string graphicsDrawn_;  // the VT bytes since enterGraphics, for redraw
  AnswerHook* hook_ = nullptr;
  long clears_ = 0;
  bool inputEnded_ = false;
  // The input has ended, or ends at this wait (keys that have none).
  bool endedHere();
};

}  // namespace platform
