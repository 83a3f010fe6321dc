#include "program/field_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_set>

#include "platform/base/files.h"
#include "platform/base/system_text.h"
#include "platform/files/file_identity.h"
#include "platform/files/replacing_file.h"
#include "platform/pictures/picture_files.h"
#include "platform/tables/csv_layout.h"
#include "platform/tables/csv_writer.h"
#include "platform/tables/well_groups.h"
#include "program/csv_output.h"
#include "program/well_bytes.h"

namespace program {

using platform::CsvRow;
using platform::CsvRowReader;
using platform::CsvWriter;
using platform::Failure;
using platform::ReplacingFile;
using platform::Result;
using platform::Status;
using platform::WellAnswers;
using platform::WellFault;
using platform::WellGroups;
using platform::checkReplaceable;
using platform::csvName;
using platform::csvTrimmed;
using platform::fileOrNothing;
using platform::filePath;
using platform::openFile;
using platform::checkPictureFolder;
using platform::PictureFolder;
using platform::safeFileStem;
using platform::sameFile;
using platform::standardErrorIsTerminal;
using platform::wellColumn;
using platform::windows1252AsUtf8;
using platform::wellFaultLine;
using platform::wellKey;
using platform::writeStandardError;
using platform::writeStandardOutput;
using platform::writePicture;

namespace {

// Set by Ctrl-C; the threads stop taking wells, and no file is put in place.
volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void noteInterrupt(int) { g_interrupted = 1; }

std::string_view rowBytes(std::string_view bytes, std::size_t at) {
  const std::size_t end = bytes.find('\n', at);
  return bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end + 1 - at);
}

// A named value's cell set down in a file of any separator: in quotes.
std::string quotedValue(std::string_view text) {
  std::string cell = "\"";
  for (const char c : text) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
  return cell + "\"";
}

// The header of an export of several wells: a row holding a well column,
// other than a named value ("well,Jones 1").
bool isWellHeader(const CsvRow& row) {
  std::size_t used = 0;
  for (const std::string& cell : row.cells) used += csvTrimmed(cell).empty() ? 0 : 1;
  const std::optional<std::size_t> column = wellColumn(row.cells);
  return column && (*column > 0 || used > 2);
}

// One well's figures and its place among the field's.
struct WellJob {
  std::string file;
  FieldWellFile well;
  std::string readFault;  // the file could not be read or split
  FieldOutcome outcome;
  bool done = false;
};

// Progress on a terminal's standard error: one line, written again in place.
class Progress {
 public:
  Progress(const char* program, bool shown)
      : program_(program), shown_(shown), start_(Clock::now()), last_(start_) {}
  // At most ten times a second, and not in the first tenth.
  void show(std::size_t done, std::size_t total) {
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    char line[160];
    if (rate > 0 && done < total) {
      std::snprintf(line, sizeof line, "%s: %zu of %zu wells, %.0f wells/s, %.0f s left", program_, done, total, rate,
                    static_cast<double>(total - done) / rate);
    } else {
      std::snprintf(line, sizeof line, "%s: %zu of %zu wells", program_, done, total);
    }
    std::string text = "\r" + std::string(line);
    const std::size_t width = text.size() - 1;
    if (width < width_) text += std::string(width_ - width, ' ');
    width_ = std::max(width_, width);
    writeStandardError(text);
  }
  void erase() {
    if (!shown_ || width_ == 0) return;
    writeStandardError("\r" + std::string(width_, ' ') + "\r");
    width_ = 0;
  }

 private:
  using Clock = std::chrono::steady_clock;
  const char* program_;
  bool shown_;
  Clock::time_point start_, last_;
  std::size_t width_ = 0;
};

void writeCell(CsvWriter& csv, const FieldCell& cell) {
  switch (cell.kind) {
    case FieldCell::Kind::Empty:
      csv.empty();
      break;
    case FieldCell::Kind::Number:
      if (cell.single) {
        csv.number(static_cast<float>(cell.number));
      } else {
        csv.number(cell.number);
      }
      break;
    case FieldCell::Kind::Text:
      csv.text(cell.text);
      break;
  }
}

std::string sourceOf(const WellJob& job) {
  if (job.well.firstRow == 0) return job.file;
  return job.file + ":" + std::to_string(job.well.firstRow);
}

std::string faultText(const WellFault& fault) {
  std::string text;
  if (fault.row > 0) {
    text = "row " + std::to_string(fault.row);
    if (fault.column > 0) text += ", column " + std::to_string(fault.column);
    text += ": ";
  }
  return text + fault.reason;
}

// The field's months, each the sum of the wells' projected months.
void writeProfile(ReplacingFile& file, const std::vector<std::string>& columns, const std::vector<double>& months,
                  long firstMonth, long endMonth) {
  const std::size_t width = columns.size();
  CsvOutput output(file.stream());
  CsvWriter profileCsv(output.stream());
  profileCsv.text("month");
  for (const std::string& column : columns) profileCsv.text(column);
  profileCsv.end();
  for (long month = firstMonth; month < endMonth; ++month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", static_cast<int>(month / 12) % 10000, static_cast<int>(month % 12) + 1);
    profileCsv.text(text);
    for (std::size_t k = 0; k < width; ++k) profileCsv.number(months[static_cast<std::size_t>(month) * width + k]);
    profileCsv.end();
  }
}

// A file of Latin-1 or Windows-1252 text (LibreOffice's and Excel's plain
// CSV) as the UTF-8 it stands for, said on standard error, as a well file
// named alone is read.
void asUtf8(const std::string& program, const std::string& path, std::string& bytes) {
  if (std::optional<std::string> text = windows1252AsUtf8(bytes)) {
    bytes = std::move(*text);
    writeStandardError(program + ": " + path + ": read as Windows-1252 (Latin-1) text, not UTF-8\n");
  }
}

// Wells of an export too large to be read whole, taken as its rows stream:
// each well's rows must come together, a well whose rows come again after
// another's is refused with the rest of the file. What is held is the well
// being read and the wells of a batch.
class WellStream {
 public:
  WellStream(const std::string& path, bool (*isValueName)(std::string_view))
      : path_(path), isValueName_(isValueName), file_(openFile(path, "rb")) {}
  ~WellStream() {
    if (file_) std::fclose(file_);
  }
  WellStream(const WellStream&) = delete;
  WellStream& operator=(const WellStream&) = delete;

  // Up to `most` more wells into jobs; false when the file has no more.
  bool next(std::vector<WellJob>& jobs, std::size_t most) {
    while (jobs.size() < most && !ended_) {
      std::string line;
      if (!readLine(line)) {
        if (!file_) stop(jobs, "the file cannot be read");
        if (std::ferror(file_)) stop(jobs, "the file could not be read to its end");
        if (!header_) stop(jobs, "no header with a well column (Well, Well Name, Lease, API, UWI or Entity) "
                                 "in a file of more than 64 MiB");
        finishWell(jobs);
        ended_ = true;
        break;
      }
      ++lineNumber_;
      if (!header_) {
        takePrefixLine(jobs, line);
        continue;
      }
      CsvRow row;
      CsvRowReader reader(line, separator_, CsvRowReader::Place{0, lineNumber_});
      const Result<bool> read = reader.next(row);
      if (read && !*read) continue;  // a blank or comment row
      // A row the reader refuses stays with the well being read, which
      // tells it at its place.
      const std::string key = read ? wellKey(row.cell(column_)) : key_;
      if (!inWell_ || key != key_) {
        finishWell(jobs);
        if (!seen_.insert(key).second) {
          stop(jobs, "the rows of well '" + std::string(csvTrimmed(row.cell(column_))) + "' come again at row " +
                         std::to_string(lineNumber_) + ", after other wells' rows: in a file of more than 64 MiB "
                         "each well's rows must come together (sort it by well)");
          break;
        }
        startWell(row, key);
      }
      well_.bytes += line;
      well_.rows.push_back(lineNumber_);
    }
    return !jobs.empty();
  }

 private:
  // The next line with its line end (LF added to a last line without one).
  bool readLine(std::string& line) {
    if (!file_) return false;
    for (;;) {
      const std::size_t end = buffer_.find('\n', at_);
      if (end != std::string::npos) {
        line.assign(buffer_, at_, end + 1 - at_);
        at_ = end + 1;
        return true;
      }
      buffer_.erase(0, at_);
      at_ = 0;
      char chunk[1 << 16];
      const std::size_t got = std::fread(chunk, 1, sizeof chunk, file_);
      if (got == 0) {
        if (buffer_.empty()) return false;
        line = buffer_ + "\n";
        buffer_.clear();
        return true;
      }
      buffer_.append(chunk, got);
    }
  }

  void takePrefixLine(std::vector<WellJob>& jobs, const std::string& line) {
    std::string text = line;
    if (lineNumber_ == 1 && text.starts_with("\xEF\xBB\xBF")) {
      byteOrderMark_ = text.substr(0, 3);
      text.erase(0, 3);
    }
    prefix_ += text;
    if (prefix_.size() > (64u << 20)) {
      stop(jobs, "no header with a well column in its first 64 MiB");
      return;
    }
    CsvRowReader reader(text);
    CsvRow row;
    const Result<bool> read = reader.next(row);
    if (!read || !*read || !isWellHeader(row)) return;
    row.row = lineNumber_;
    header_ = row;
    separator_ = reader.separator();
    column_ = *wellColumn(row.cells);
    for (std::size_t k = 0; k < row.cells.size() && isValueName_; ++k) {
      if (k != column_ && !csvTrimmed(row.cells[k]).empty() && isValueName_(csvName(row.cells[k]))) {
        valueColumns_.push_back(k);
      }
    }
  }

  void startWell(const CsvRow& row, const std::string& key) {
    inWell_ = true;
    key_ = key;
    std::string values = byteOrderMark_;
    for (const std::size_t k : valueColumns_) {
      values += quotedValue(header_->cells[k]) + separator_ + quotedValue(csvTrimmed(row.cell(k))) + "\n";
    }
    well_ = FieldWellFile{std::string(csvTrimmed(row.cell(column_))), values + prefix_, header_->row, {}, lineNumber_,
                          valueColumns_, {}};
  }

  void finishWell(std::vector<WellJob>& jobs) {
    if (!inWell_) return;
    inWell_ = false;
    WellJob job;
    job.file = path_;
    job.well = std::move(well_);
    jobs.push_back(std::move(job));
  }

  void stop(std::vector<WellJob>& jobs, std::string reason) {
    if (ended_) return;
    finishWell(jobs);
    ended_ = true;
    WellJob job;
    job.file = path_;
    job.readFault = std::move(reason);
    jobs.push_back(std::move(job));
  }

  std::string path_;
  bool (*isValueName_)(std::string_view);
  std::FILE* file_;
  std::string buffer_;
  std::size_t at_ = 0;
  long lineNumber_ = 0;
  bool ended_ = false;
  std::string byteOrderMark_, prefix_;
  std::optional<CsvRow> header_;
  char separator_ = ',';
  std::size_t column_ = 0;
  std::vector<std::size_t> valueColumns_;
  std::unordered_set<std::string> seen_;
  bool inWell_ = false;
  std::string key_;
  FieldWellFile well_;
};

}  // namespace

namespace {

// The rows of one piece of an export, each piece whole lines (a cell never
// holds a line break, so every line end is a row's end): its wells in the
// order of their first rows there, each with the places of its rows.
struct PieceWells {
  WellGroups groups;
  std::vector<std::vector<std::pair<std::size_t, long>>> rows;  // each row's byte and number
  std::vector<std::vector<std::string>> values;                 // the value columns' cells of its first row
  std::optional<std::string> refused;  // a row refused: why, and no row after it read
};

void readPiece(std::string_view bytes, std::size_t at, long row, char separator, std::size_t column,
               const std::vector<std::size_t>& valueColumns, PieceWells& piece) {
  CsvRowReader reader(bytes, separator, CsvRowReader::Place{at, row});
  CsvRow read;
  for (;;) {
    const Result<bool> more = reader.next(read);
    if (!more) piece.refused = more.reason();
    if (!more || !*more) return;
    const std::size_t group = piece.groups.add(read.cell(column), read.row);
    if (group == piece.rows.size()) {
      piece.rows.emplace_back();
      std::vector<std::string>& values = piece.values.emplace_back();
      for (const std::size_t k : valueColumns) values.emplace_back(csvTrimmed(read.cell(k)));
    }
    piece.rows[group].emplace_back(read.at, read.row);
  }
}

// Runs work(0) to work(count - 1) over up to `threads` threads.
template <typename Work>
void spread(std::size_t count, std::size_t threads, const Work& work) {
  threads = std::max<std::size_t>(1, std::min(threads, count));
  if (threads == 1) {
    for (std::size_t k = 0; k < count; ++k) work(k);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (std::size_t k; (k = next++) < count;) work(k);
    });
  }
  for (std::thread& thread : pool) thread.join();
}

// How many pieces a file is read in over `threads`: each a mebibyte at least.
std::size_t piecesOf(std::size_t size, std::size_t threads) { return std::min<std::size_t>(threads, 1 + size / (1u << 20)); }

}  // namespace

std::vector<FieldWellFile> splitWells(std::string_view bytes, bool (*isValueName)(std::string_view)) {
  std::string refused;
  return splitWells(bytes, isValueName, piecesOf(bytes.size(), std::max(1u, std::thread::hardware_concurrency())),
                    refused);
}

std::vector<FieldWellFile> splitWells(std::string_view bytes, bool (*isValueName)(std::string_view),
                                      std::size_t pieces, std::string& refused) {
  refused.clear();
  auto whole = [bytes] { return std::vector<FieldWellFile>{FieldWellFile{{}, std::string(bytes), 0, {}, 0, {}, {}}}; };
  // The rows' places are counted in the bytes as given; each well's file
  // begins with the file's byte order mark again.
  const std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  const std::string_view mark = bytes.substr(0, start);
  CsvRowReader reader(bytes);
  CsvRow row;
  std::optional<CsvRow> header;
  for (;;) {
    const Result<bool> read = reader.next(row);
    if (!read || !*read) return whole();  // a refusal is the well file's own, told when it is read
    if (isWellHeader(row)) break;
  }
  header = row;
  const char separator = reader.separator();
  const std::size_t column = *wellColumn(header->cells);
  std::vector<std::size_t> valueColumns;
  for (std::size_t k = 0; k < header->cells.size() && isValueName; ++k) {
    if (k != column && !csvTrimmed(header->cells[k]).empty() && isValueName(csvName(header->cells[k]))) {
      valueColumns.push_back(k);
    }
  }
  std::string prefix(bytes.substr(start, header->at - start));
  prefix += rowBytes(bytes, header->at);
  if (prefix.back() != '\n') prefix += '\n';

  // The rows after the header in pieces of whole lines, each read apart.
  const std::size_t first = header->at + rowBytes(bytes, header->at).size();
  std::vector<std::size_t> starts = {first};
  std::vector<long> rowsAt = {header->row + 1};
  const std::size_t size = bytes.size() > first ? bytes.size() - first : 0;
  for (std::size_t k = 1; k < std::max<std::size_t>(1, pieces); ++k) {
    const std::size_t at = bytes.find('\n', std::max(starts.back(), first + size / pieces * k));
    if (at == std::string_view::npos || at + 1 >= bytes.size()) break;
    if (at + 1 <= starts.back()) continue;
    rowsAt.push_back(rowsAt.back() + static_cast<long>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(starts.back()),
                                                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + 1), '\n')));
    starts.push_back(at + 1);
  }
  std::vector<PieceWells> read(starts.size());
  spread(starts.size(), starts.size(), [&](std::size_t k) {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : bytes.size();
    readPiece(bytes.substr(0, end), starts[k], rowsAt[k], separator, column, valueColumns, read[k]);
  });
  // A row refused: the rows up to it, read as one.
  bool anyRefused = false;
  for (const PieceWells& piece : read) anyRefused = anyRefused || piece.refused;
  if (anyRefused && read.size() > 1) {
    read.assign(1, PieceWells{});
    readPiece(bytes, starts[0], rowsAt[0], separator, column, valueColumns, read[0]);
  }
  if (!read.empty() && read.back().refused) refused = *read.back().refused;

  // The pieces' wells as the field's, in the order of their first rows.
  WellGroups groups;
  std::vector<FieldWellFile> wells;
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> parts;  // each well's pieces and their wells
  for (std::size_t k = 0; k < read.size(); ++k) {
    for (std::size_t g = 0; g < read[k].rows.size(); ++g) {
      const platform::WellGroup& local = read[k].groups.wells()[g];
      const std::size_t group = groups.add(local.name, local.firstRow);
      if (group == wells.size()) {
        std::string values(mark);
        for (std::size_t v = 0; v < valueColumns.size(); ++v) {
          values += quotedValue(header->cells[valueColumns[v]]) + separator + quotedValue(read[k].values[g][v]) + "\n";
        }
        wells.push_back(FieldWellFile{local.name, values + prefix, header->row, {}, local.firstRow, valueColumns, {}});
        parts.emplace_back();
      }
      parts[group].emplace_back(k, g);
    }
  }
  if (wells.empty()) {
    refused.clear();  // told by the file's own reader
    return whole();
  }
  for (std::size_t w = 0; w < wells.size(); ++w) {
    FieldWellFile& well = wells[w];
    std::size_t count = 0;
    for (const auto& [k, g] : parts[w]) count += read[k].rows[g].size();
    well.rows.reserve(count);
    well.lines.reserve(count);
    for (const auto& [k, g] : parts[w]) {
      for (const auto& [at, number] : read[k].rows[g]) {
        well.lines.push_back(rowBytes(bytes, at));
        well.rows.push_back(number);
      }
    }
  }
  return wells;
}

std::string wellFileBytes(const FieldWellFile& well) {
  std::size_t length = well.bytes.size();
  for (const std::string_view line : well.lines) length += line.size() + 1;
  std::string bytes;
  bytes.reserve(length);
  bytes += well.bytes;
  for (const std::string_view line : well.lines) {
    bytes += line;
    if (bytes.back() != '\n') bytes += '\n';
  }
  return bytes;
}

WellFault placeInFile(const FieldWellFile& well, WellFault fault) {
  if (well.headerRow == 0 || fault.row <= 0) return fault;
  const long inserted = static_cast<long>(well.valueColumns.size());
  if (fault.row <= inserted) {
    fault.column = well.valueColumns[static_cast<std::size_t>(fault.row - 1)] + 1;
    fault.row = well.firstRow;
    return fault;
  }
  fault.row -= inserted;
  if (fault.row <= well.headerRow) return fault;
  const std::size_t k = static_cast<std::size_t>(fault.row - well.headerRow - 1);
  if (k < well.rows.size()) fault.row = well.rows[k];
  return fault;
}

std::string profilePath(const std::string& tablePath) {
  const std::size_t slash = tablePath.find_last_of("/\\");
  const std::size_t dot = tablePath.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1 || dot == 0) {
    return tablePath + "-profile";
  }
  return tablePath.substr(0, dot) + "-profile" + tablePath.substr(dot);
}

int runField(const char* program, const CommandLine& options, const FieldProgram& field) {
  const std::string name(program);
  // The table and its profile are never written over a file the field reads.
  if (!options.csvFile.empty()) {
    std::vector<std::string> read = options.fieldFiles;
    if (!options.economicsFile.empty()) read.push_back(options.economicsFile);
    for (const std::string& output : {options.csvFile, profilePath(options.csvFile)}) {
      for (const std::string& input : read) {
        if (fileOrNothing(output) && sameFile(output, input)) {
          writeStandardError(name + ": the CSV file '" + output + "' is '" + input +
                             "', which the field reads; name another\n");
          return 2;
        }
      }
    }
  }
  // The deck, refused before any well.
  std::string deckBytes;
  WellAnswers deck;
  if (!options.economicsFile.empty()) {
    Result<std::string> bytes = readWellBytes(options.economicsFile);
    if (!bytes) {
      writeStandardError(name + ": the deck '" + options.economicsFile + "' cannot be read: " + bytes.reason() + "\n");
      return 2;
    }
    deckBytes = std::move(*bytes);
    asUtf8(name, options.economicsFile, deckBytes);
    deck = field.readWellFile(deckBytes, {});
    std::vector<WellFault> faults = deck.faults;
    if (faults.empty()) faults = field.checkDeck(deck);
    if (!faults.empty()) {
      for (const WellFault& fault : faults) {
        writeStandardError(name + ": " + wellFaultLine(options.economicsFile, fault) + "\n");
      }
      return 2;
    }
  }
  if (!options.svgFolder.empty()) {
    if (const Status usable = checkPictureFolder(options.svgFolder); !usable) {
      writeStandardError(name + ": the SVG charts cannot be written: " + usable.reason() + "\n");
      return 2;
    }
  }
  // No chart takes the place of the field's own files.
  PictureFolder charts(options.svgFolder);
  if (!options.csvFile.empty()) {
    charts.otherFiles.push_back({"the CSV file", options.csvFile});
    if (!field.profileColumns.empty()) charts.otherFiles.push_back({"the CSV file", profilePath(options.csvFile)});
  }
  if (!options.economicsFile.empty()) charts.otherFiles.push_back({"the deck", options.economicsFile});
  bool pictureProblemTold = false;
  platform::ThinSeries wellFigures(1024, 1);  // for the field's chart of wells
  std::size_t wellNumber = 0;  // of the field, for the charts' file names
  std::unique_ptr<ReplacingFile> table, profile;
  if (!options.csvFile.empty()) {
    std::vector<std::string> paths = {options.csvFile};
    if (!field.profileColumns.empty()) paths.push_back(profilePath(options.csvFile));
    for (const std::string& path : paths) {
      Status writable = checkReplaceable(path);
      Result<std::unique_ptr<ReplacingFile>> opened = writable ? ReplacingFile::open(path)
                                                               : Result<std::unique_ptr<ReplacingFile>>(Failure{writable.reason()});
      if (!opened) {
        writeStandardError(name + ": the CSV file '" + path + "' cannot be written: " + opened.reason() + "\n");
        return 2;
      }
      (table ? profile : table) = std::move(*opened);
    }
  }

  // The table, a row a well in input order, and the Total row.
  std::ostringstream tableText;
  CsvOutput output(table ? table->stream() : tableText);
  CsvWriter csv(output.stream());
  csv.text("well").text("operator").text("source").text("status");
  for (const FieldColumn& column : field.columns) csv.text(column.name);
  csv.end();
  std::vector<double> totals(field.columns.size(), 0);
  // The field's months, years 0 to 9999, summed in input order.
  const std::size_t width = field.profileColumns.size();
  constexpr long kMonths = 10000 * 12;
  std::vector<double> months;
  long firstMonth = kMonths, endMonth = 0;
  bool failed = false;
  long computed = 0;
  std::size_t wellsFound = 0, wellsDone = 0;

  g_interrupted = 0;
  void (*before)(int) = std::signal(SIGINT, noteInterrupt);
  Progress progress(program, standardErrorIsTerminal());
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  // A file at a time, read and split into its wells, its wells computed
  // over the threads, and its rows written in order: what is held is one
  // file and its wells' rows.
  // A batch of wells computed over the threads and its rows written in order.
  auto computeAndWrite = [&](std::vector<WellJob>& jobs) {
    wellsFound += jobs.size();
    // The wells are taken in order by the threads, and written in order as
    // they are done, each well's figures let go once written: the threads
    // keep at most kAhead wells beyond the last one written.
    constexpr std::size_t kAhead = 256;
    std::size_t next = 0, done = 0, written = 0;
    std::mutex lock;
    std::condition_variable changed;
    auto writeRow = [&](WellJob& job) {
      // "00012-Lease 7-hyperbolic.svg": the well's place first, as two
      // wells may have one name.
      ++wellNumber;
      if (job.outcome.chartValue) wellFigures.add(static_cast<double>(wellNumber), *job.outcome.chartValue);
      for (const auto& [end, svg] : job.outcome.pictures) {
        char number[24];
        std::snprintf(number, sizeof number, "%05zu-", wellNumber);
        const std::string file = number + safeFileStem(job.outcome.well) + "-" + end;
        const Status written = writePicture(charts, file, svg);
        const std::string problem = written ? std::string() : written.reason();
        if (!problem.empty() && !pictureProblemTold) {
          pictureProblemTold = true;
          failed = true;
          writeStandardError(name + ": the chart file " + file + " could not be written: " + problem + "\n");
        }
      }
      const FieldOutcome& outcome = job.outcome;
      std::string status = "ok";
      if (!job.readFault.empty()) {
        status = job.readFault;
      } else if (outcome.fault) {
        status = faultText(*outcome.fault);
      }
      csv.text(outcome.well).text(outcome.operatorName).text(sourceOf(job)).text(status);
      if (status != "ok") {
        failed = true;
        // A file that could not be read or split is told without a well.
        writeStandardError(name + ": " + job.file + ": " +
                           (job.readFault.empty() ? "well '" + outcome.well + "': " : std::string()) + status + "\n");
        for (std::size_t k = 0; k < field.columns.size(); ++k) csv.empty();
        csv.end();
        return;
      }
      ++computed;
      for (std::size_t k = 0; k < field.columns.size(); ++k) {
        const FieldCell cell = k < outcome.cells.size() ? outcome.cells[k] : FieldCell{};
        writeCell(csv, cell);
        if (field.columns[k].sums && cell.kind == FieldCell::Kind::Number) totals[k] += cell.number;
      }
      csv.end();
      const FieldProfile& profile = outcome.profile;
      const long count = width == 0 ? 0 : static_cast<long>(profile.values.size() / width);
      if (profile.firstMonth >= 0 && count > 0 && profile.firstMonth + count <= kMonths) {
        if (months.empty()) months.resize(static_cast<std::size_t>(kMonths) * width, 0);
        firstMonth = std::min(firstMonth, profile.firstMonth);
        endMonth = std::max(endMonth, profile.firstMonth + count);
        double* sums = months.data() + static_cast<std::size_t>(profile.firstMonth) * width;
        for (std::size_t k = 0; k < profile.values.size(); ++k) sums[k] += profile.values[k];
      }
    };
    auto work = [&] {
      for (;;) {
        std::size_t k = 0;
        {
          std::unique_lock<std::mutex> guard(lock);
          changed.wait(guard, [&] { return g_interrupted || next >= jobs.size() || next < written + kAhead; });
          if (g_interrupted || next >= jobs.size()) break;
          k = next++;
        }
        WellJob& job = jobs[k];
        if (job.readFault.empty()) {
          // The well's file is made here, on the thread, and let go after.
          const std::string bytes = job.well.lines.empty() ? std::move(job.well.bytes) : wellFileBytes(job.well);
          job.well.lines = {};
          const WellAnswers answers = field.readWellFile(bytes, {});
          if (!answers.faults.empty()) {
            job.outcome.well = job.well.name;
            job.outcome.fault = placeInFile(job.well, answers.faults.front());
          } else {
            job.outcome = field.computeWell(answers, deck, !options.svgFolder.empty());
            if (job.outcome.fault) job.outcome.fault = placeInFile(job.well, *job.outcome.fault);
            if (job.outcome.well.empty()) job.outcome.well = job.well.name;
          }
          job.well.bytes.clear();
          job.well.bytes.shrink_to_fit();
        }
        {
          std::lock_guard<std::mutex> guard(lock);
          job.done = true;
          ++done;
        }
        changed.notify_all();
      }
    };
    const std::size_t threads = std::min<std::size_t>(
        options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : processors, std::max<std::size_t>(1, jobs.size()));
    std::vector<std::thread> pool;
    for (std::size_t k = 0; k < threads; ++k) pool.emplace_back(work);
    {
      std::unique_lock<std::mutex> guard(lock);
      while (written < jobs.size() && !g_interrupted) {
        changed.wait_for(guard, std::chrono::milliseconds(100),
                         [&] { return g_interrupted || jobs[written].done; });
        while (written < jobs.size() && jobs[written].done && !g_interrupted) {
          WellJob& job = jobs[written];
          guard.unlock();
          writeRow(job);
          job.outcome = FieldOutcome{};
          guard.lock();
          ++written;
          changed.notify_all();
        }
        const std::size_t shown = done;
        guard.unlock();
        progress.show(wellsDone + shown, wellsFound);
        guard.lock();
      }
    }
    changed.notify_all();
    for (std::thread& thread : pool) thread.join();
    wellsDone += done;
  };
  // A file too large to read whole is read as it streams, a batch of wells
  // at a time.
  constexpr std::size_t kBatchWells = 2048;
  for (const std::string& path : options.fieldFiles) {
    std::error_code error;
    const auto size = std::filesystem::file_size(filePath(path), error);
    if (!error && size > kLargestWellBytes && std::filesystem::is_regular_file(filePath(path), error)) {
      // The next batch is read while one is computed, by one thread for
      // the whole file (so that it reuses its memory): two are held.
      WellStream stream(path, field.isValueName);
      std::mutex handing;
      std::condition_variable handed;
      std::vector<WellJob> ahead;
      bool aheadReady = false, aheadMore = false, stop = false;
      std::thread reader([&] {
        for (bool more = true; more;) {
          {
            std::unique_lock<std::mutex> guard(handing);
            handed.wait(guard, [&] { return !aheadReady || stop; });
            if (stop) return;
          }
          std::vector<WellJob> batch;
          more = !g_interrupted && stream.next(batch, kBatchWells);
          std::lock_guard<std::mutex> guard(handing);
          ahead = std::move(batch);
          aheadMore = more;
          aheadReady = true;
          handed.notify_all();
        }
      });
      for (;;) {
        std::vector<WellJob> jobs;
        bool more = false;
        {
          std::unique_lock<std::mutex> guard(handing);
          handed.wait(guard, [&] { return aheadReady; });
          jobs = std::move(ahead);
          ahead = {};
          more = aheadMore;
          aheadReady = false;
          handed.notify_all();
        }
        if (!more || g_interrupted) break;
        computeAndWrite(jobs);
        if (g_interrupted) break;
      }
      {
        std::lock_guard<std::mutex> guard(handing);
        stop = true;
        handed.notify_all();
      }
      reader.join();
      if (g_interrupted) break;
      continue;
    }
    std::vector<WellJob> jobs;
    Result<std::string> bytes = readWellBytes(path);
    if (!bytes) {
      WellJob job;
      job.file = path;
      job.readFault = "the file cannot be read: " + bytes.reason();
      jobs.push_back(std::move(job));
    } else {
      asUtf8(name, path, *bytes);
      std::string refused;
      const std::size_t threads = options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : processors;
      for (FieldWellFile& well : splitWells(*bytes, field.isValueName, piecesOf(bytes->size(), threads), refused)) {
        WellJob job;
        job.file = path;
        job.well = std::move(well);
        jobs.push_back(std::move(job));
      }
      // The wells before a row refused are computed; the file's rows from
      // it on are not read, and the file is told as not read to its end.
      if (!refused.empty()) {
        WellJob job;
        job.file = path;
        job.readFault = refused + "; the rows from there on are not read";
        jobs.push_back(std::move(job));
      }
    }
    computeAndWrite(jobs);  // the wells' rows are the file's, held until they are done
    if (g_interrupted) break;
  }
  progress.erase();
  std::signal(SIGINT, before == SIG_ERR ? SIG_DFL : before);
  if (g_interrupted) {
    writeStandardError(name + ": stopped by Ctrl-C after " + std::to_string(wellsDone) + " of " +
                       std::to_string(wellsFound) + " wells; no table written\n");
    return 130;
  }
  csv.text("Total").empty().text(std::to_string(wellsFound) + " wells").text(std::to_string(computed) + " ok");
  for (std::size_t k = 0; k < field.columns.size(); ++k) {
    if (field.columns[k].sums) {
      csv.number(totals[k]);
    } else {
      csv.empty();
    }
  }
  csv.end();
  if (!options.svgFolder.empty() && field.profileChart && firstMonth < endMonth) {
    const std::string file = "field-profile.svg";
    const Status written = writePicture(charts, file, field.profileChart(firstMonth, endMonth, months));
    const std::string problem = written ? std::string() : written.reason();
    if (!problem.empty()) {
      failed = true;
      writeStandardError(name + ": the chart file " + file + " could not be written: " + problem + "\n");
    }
  }
  if (!options.svgFolder.empty() && field.wellsChart && !wellFigures.empty()) {
    const std::string file = "field-wells.svg";
    const Status written = writePicture(charts, file, field.wellsChart(wellFigures));
    const std::string problem = written ? std::string() : written.reason();
    if (!problem.empty()) {
      failed = true;
      writeStandardError(name + ": the chart file " + file + " could not be written: " + problem + "\n");
    }
  }
  if (!table) {
    if (!writeStandardOutput(tableText.str())) {
      writeStandardError(name + ": standard output could not be written\n");
      return 1;
    }
    return failed ? 1 : 0;
  }
  if (profile) {
    writeProfile(*profile, field.profileColumns, months, firstMonth, endMonth);
  }
  for (ReplacingFile* file : {table.get(), profile.get()}) {
    if (!file) continue;
    if (const Status committed = file->commit(); !committed) {
      writeStandardError(name + ": the CSV file '" + file->path() + "' could not be written: " + committed.reason() +
                         "\n");
      return 1;
    }
  }
  return failed ? 1 : 0;
}

}  // namespace program
