"""The house's include check: every file of platform/, program/, gas/ and oil/
in a room, no include against the rooms' order, and no include circle.

The rooms are ARCHITECTURE.md's, the one list of them: its diagram gives
the programs' order, the tables of TARVO, BELKO and program/ their files.
The platform's table gives its rooms in their order, each a folder of
platform/ with the files its row names; its last room, system, holds the
backends.

Usage: include_check.py SOURCE_DIR              the source tree
       include_check.py --self-test SOURCE_DIR  faults put into a copy of
                                                the tree, in memory, each
                                                of which must be found
"""
import os
import re
import sys

FOLDERS = ("platform", "program", "gas", "oil")
# The rooms of the diagram that are not a program's.
SHARED_ROOMS = ("platform core", "program/", "platform backends")
# Headers of the standard library that read or write a stream.
STREAMS = {"iostream", "ostream", "istream", "fstream", "sstream", "streambuf", "iomanip", "cstdio",
           "stdio.h", "print", "syncstream", "spanstream"}
# The platform's screen and paper: what records and arithmetic never see.
SCREENS = {"platform/terminal/terminal.h", "platform/terminal/screen_grid.h", "platform/terminal/plain_screen.h",
           "platform/terminal/console_cells.h", "platform/terminal/console_session.h", "platform/printing/printer.h",
           "platform/terminal/window_notice.h"}
PURE_ROOMS = ("records", "arithmetic")
# The platform's room of backends, below every other.
BACKENDS = "system"
# Above every rank that the platform's core rooms take.
PLATFORM_TOP = 100
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


class Room:
    def __init__(self, wing, name, rank):
        self.wing = wing  # "shared", "backend", "gas" or "oil"
        self.name = name
        self.rank = rank

    def __str__(self):
        return self.name if self.wing in ("shared", "backend") else "%s's %s" % (self.wing, self.name)


def read_rooms(document, problems):
    """The program rooms' order from the diagram, and each folder's rooms:
    {folder: {stem: Room}}."""
    diagram = re.search(r"## Rooms.*?```\n(.*?)```", document, re.S)
    if not diagram:
        problems.append("ARCHITECTURE.md: no diagram of the rooms under a heading '## Rooms'")
        return {}
    order = []
    for line in diagram.group(1).splitlines():
        line = re.sub(r"\(.*?\)", "", line)
        for part in line.split("->"):
            name = part.strip(" |+")
            if name and name not in SHARED_ROOMS and name not in order:
                order.append(name)
    folders = {}
    platform = re.search(r"^### The platform \(`platform/`[^\n]*\n(.*?)(?=^#)", document + "\n#", re.S | re.M)
    if not platform:
        problems.append("ARCHITECTURE.md: no table of the platform's rooms under '### The platform (`platform/`'")
    else:
        rooms = folders.setdefault("platform", {})
        rank = 0
        for row in re.findall(r"^\|(.*)\|\s*$", platform.group(1), re.M):
            cells = [cell.strip() for cell in row.split("|")]
            if len(cells) < 2 or cells[0] in ("room", "") or set(cells[0]) <= set("-:"):
                continue
            if cells[0] == BACKENDS:
                room = Room("backend", "platform backends", PLATFORM_TOP + 1)
            else:
                room = Room("shared", "platform's %s" % cells[0], rank)
                rank += 1
            for file in re.findall(r"`([^`]+)`", cells[1]):
                rooms[cells[0] + "/" + re.sub(r"\.(h|cpp)$", "", file)] = room
    for heading, folder, body in re.findall(r"^### ([^\n]*?)\(`(\w+)/`[^\n]*\n(.*?)(?=^#)", document + "\n#",
                                            re.S | re.M):
        if folder not in ("gas", "oil", "program"):
            continue
        stems = folders.setdefault(folder, {})
        last_rank = -1
        for row in re.findall(r"^\|(.*)\|\s*$", body, re.M):
            cells = [cell.strip() for cell in row.split("|")]
            if len(cells) < 2 or cells[0] in ("room", "") or set(cells[0]) <= set("-:"):
                continue
            name = cells[0]
            if folder == "program":
                room = Room("shared", "program/", PLATFORM_TOP + 2)
            elif name not in order:
                problems.append("ARCHITECTURE.md: %s's room '%s' is not in the diagram" % (folder, name))
                continue
            else:
                room = Room(folder, name, PLATFORM_TOP + 3 + order.index(name))
                if room.rank <= last_rank:
                    problems.append("ARCHITECTURE.md: %s's room '%s' comes before the one above it in the table "
                                    "but after it in the diagram" % (folder, name))
                last_rank = room.rank
            for file in re.findall(r"`([^`]+)`", cells[1]):
                stems[re.sub(r"\.(h|cpp)$", "", file)] = room
    for folder in ("gas", "oil", "program"):
        if not folders.get(folder):
            problems.append("ARCHITECTURE.md: no table of the rooms of %s/" % folder)
    return folders


def room_of(path, folders):
    folder, name = path.split("/", 1)
    stem = re.sub(r"\.(h|cpp)$", "", name)
    return folders.get(folder, {}).get(stem)



def may_include(including, included):
    if included.wing not in (including.wing, "shared"):
        return False
    return included.rank <= including.rank


def find_circle(graph):
    """One include circle as a list of files, or None."""
    state = {}
    for start in sorted(graph):
        if state.get(start):
            continue
        stack = [(start, iter(sorted(graph[start])))]
        path = [start]
        state[start] = 1
        while stack:
            node, following = stack[-1]
            step = next(following, None)
            if step is None:
                state[node] = 2
                stack.pop()
                path.pop()
            elif state.get(step) == 1:
                return path[path.index(step):] + [step]
            elif not state.get(step):
                state[step] = 1
                stack.append((step, iter(sorted(graph.get(step, ())))))
                path.append(step)
    return None


def check(document, files):
    """The problems of a tree: files is {path: text}, paths from the root."""
    problems = []
    folders = read_rooms(document, problems)
    rooms = {}
    for path in sorted(files):
        room = room_of(path, folders)
        if room is None:
            problems.append("%s is in no room: put it in its room's row in ARCHITECTURE.md" % path)
        else:
            rooms[path] = room
    graph = {path: set() for path in files}
    for path, text in sorted(files.items()):
        room = rooms.get(path)
        for kind, name in INCLUDE.findall(text):
            if kind == "<":
                if room and room.name in PURE_ROOMS and name in STREAMS:
                    problems.append("%s includes <%s>: %s include no stream" % (path, name, room.name))
                continue
            if name not in files:
                continue  # generated (the version) or of the system
            graph[path].add(name)
            included = rooms.get(name)
            if not room or not included:
                continue
            if room.name in PURE_ROOMS and name in SCREENS:
                problems.append("%s includes %s: %s include no screen" % (path, name, room.name))
            elif not may_include(room, included):
                problems.append("%s includes %s: %s may not include %s" % (path, name, room, included))
    circle = find_circle(graph)
    if circle:
        problems.append("an include circle: " + " -> ".join(circle))
    # A unit is name.h with name.cpp: a circle of units is one too, though no
    # file includes itself (session_file.cpp on session_log.h, session_log.cpp
    # on session_file.h).
    units = {}
    for path, following in graph.items():
        unit = unit_of(path)
        units.setdefault(unit, set()).update(unit_of(name) for name in following if unit_of(name) != unit)
    circle = find_circle(units)
    if circle:
        problems.append("a circle of units: " + " -> ".join(circle))
    return problems


def unit_of(path):
    """name.h and name.cpp are the unit name."""
    return re.sub(r"\.(h|cpp)$", "", path)


def read_tree(source):
    files = {}
    for folder in FOLDERS:
        top = os.path.join(source, folder)
        for directory, _, names in sorted(os.walk(top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8") as stream:
                        files[os.path.relpath(path, source).replace(os.sep, "/")] = stream.read()
    with open(os.path.join(source, "ARCHITECTURE.md"), encoding="utf-8") as stream:
        document = stream.read()
    return document, files


def with_include(files, path, include):
    changed = dict(files)
    changed[path] = include + "\n" + changed.get(path, "")
    return changed


def self_test(document, files):
    """Each fault must be found, and named in the problem told."""
    swapped = document.replace("| records | `study.h` |", "| writers | `study.h` |", 1)
    cases = [
        ("the platform on a program", document, with_include(files, "platform/base/utf8.h", '#include "gas/study.h"'),
         "platform/base/utf8.h includes gas/study.h"),
        ("the portable core on a backend", document,
         with_include(files, "platform/terminal/terminal.h", '#include "platform/system/console_posix.h"'),
         "platform's terminal may not include platform backends"),
        ("program/ on a backend", document,
         with_include(files, "program/command_line.h", '#include "platform/system/console_posix.h"'),
         "program/ may not include platform backends"),
        ("the platform on program/", document,
         with_include(files, "platform/printing/printer.cpp", '#include "program/command_line.h"'),
         "platform's printing may not include program/"),
        ("a backend on program/", document,
         with_include(files, "platform/system/console_posix.cpp", '#include "program/command_line.h"'),
         "platform backends may not include program/"),
        ("tables on the terminal", document,
         with_include(files, "platform/tables/csv_tokens.cpp", '#include "platform/terminal/terminal.h"'),
         "platform's tables may not include platform's terminal"),
        ("a circle of units", document,
         with_include(files, "platform/files/session_log.cpp", '#include "platform/files/session_replay.h"'),
         "a circle of units: platform/files/session_log -> platform/files/session_replay -> platform/files/session_log"),
        ("a platform file in no room", document,
         with_include(files, "platform/tables/unfiled_table.cpp", '#include "platform/base/result.h"'),
         "platform/tables/unfiled_table.cpp is in no room"),
        ("a platform file in another room's folder", document,
         with_include(files, "platform/pictures/csv_tokens.h", '#include "platform/base/result.h"'),
         "platform/pictures/csv_tokens.h is in no room"),
        ("arithmetic on a stream", document, with_include(files, "oil/month_step.cpp", "#include <sstream>"),
         "oil/month_step.cpp includes <sstream>"),
        ("records on a stream", document, with_include(files, "gas/study.h", "#include <cstdio>"),
         "gas/study.h includes <cstdio>"),
        ("arithmetic on a screen", document,
         with_include(files, "gas/pressure.h", '#include "platform/terminal/terminal.h"'),
         "gas/pressure.h includes platform/terminal/terminal.h"),
        ("arithmetic on text, to its right", document,
         with_include(files, "gas/pressure.cpp", '#include "gas/figures.h"'),
         "gas's arithmetic may not include gas's text"),
        ("a writer on a screen", document, with_include(files, "oil/table.cpp", '#include "oil/dialogue.h"'),
         "oil's writers may not include oil's screens"),
        ("one program on the other", document, with_include(files, "gas/csv.h", '#include "oil/records.h"'),
         "gas's writers may not include oil's records"),
        ("a circle within a room", document,
         with_include(with_include(files, "gas/zfactor.h", '#include "gas/trend.h"'), "gas/trend.h",
                      '#include "gas/zfactor.h"'),
         "an include circle: gas/trend.h -> gas/zfactor.h -> gas/trend.h"),
        ("a file in no room", document, with_include(files, "gas/unfiled_concept.cpp", '#include "gas/study.h"'),
         "gas/unfiled_concept.cpp is in no room"),
        ("a table against the diagram", swapped, files, "gas's room 'arithmetic' comes before"),
    ]
    failed = 0
    clean = check(document, files)
    if clean:
        print("the tree itself has problems:\n  " + "\n  ".join(clean))
        failed += 1
    for name, case_document, case_files, expected in cases:
        problems = check(case_document, case_files)
        if not any(expected in problem for problem in problems):
            print("not found: %s\n  expected a problem with: %s\n  told:\n    %s"
                  % (name, expected, "\n    ".join(problems) or "(nothing)"))
            failed += 1
    print("every fault found" if not failed else "%d missed" % failed)
    return 1 if failed else 0


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "--self-test":
        return self_test(*read_tree(arguments[1]))
    if len(arguments) != 1:
        print(__doc__)
        return 2
    problems = check(*read_tree(arguments[0]))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
