#!/usr/bin/env python3
"""Writes tests/slow_cases.txt from the times of the last test run of the release and the sanitizers' builds.

usage: tools/slow_cases.py [RELEASE_BUILD [SANITIZE_BUILD]]   (build/release and build/sanitize by default)

ctest keeps each build's times in Testing/Temporary/CTestCostData.txt. A new build has none; the list gives it
the slow cases' seconds, so that its first run starts them first as later runs do (cmake/slow_cases.cmake).
Run it after a whole run of both builds, such as `./dev test all`'s (CI's), on a machine no busier than usual.
"""
import pathlib
import sys

SLOWEST = 2.0  # seconds in either build; a quicker case may start anywhere


def times(build: pathlib.Path) -> dict[str, float]:
    found = {}
    for line in (build / "Testing/Temporary/CTestCostData.txt").read_text().splitlines():
        if line == "---":  # the failed tests' names follow
            break
        name, _, seconds = line.rsplit(" ", 2)
        found[name] = float(seconds)
    return found


def main() -> None:
    root = pathlib.Path(__file__).resolve().parent.parent
    builds = [pathlib.Path(arg) for arg in sys.argv[1:]] or [root / "build/release", root / "build/sanitize"]
    if len(builds) == 1:
        builds.append(root / "build/sanitize")
    release, sanitize = times(builds[0]), times(builds[1])
    slow = sorted(
        (name for name in release.keys() | sanitize.keys()
         if max(release.get(name, 0), sanitize.get(name, 0)) >= SLOWEST),
        key=lambda name: -max(release.get(name, 0), sanitize.get(name, 0)))
    lines = [
        "# The slow tests' seconds in the last run of each build, which start a new build's slowest tests first",
        "# (cmake/slow_cases.cmake). Written by tools/slow_cases.py; 0 where a build has no such test.",
        "# release sanitize name (which may hold blanks)",
    ]
    lines += [f"{release.get(name, 0):.1f} {sanitize.get(name, 0):.1f} {name}" for name in slow]
    (root / "tests/slow_cases.txt").write_text("\n".join(lines) + "\n")
    print(f"{len(slow)} slow cases written to tests/slow_cases.txt")


if __name__ == "__main__":
    main()
