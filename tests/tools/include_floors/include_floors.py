#!/usr/bin/env python3
"""Fails on any include in src/game that points up a floor.

The floors of the game are listed, bottom first, in floors.txt beside this script. A header includes only
headers of its own floor or of those below. A source file may include a header of a higher floor only where
floors.txt names that include under the reason for it; an entry that no longer points up is reported too, so
that the list shrinks with the code.

Usage: include_floors.py SOURCE_ROOT [--list]  (--list prints every upward include, in the list's format)
"""

import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^"]+)"')


def read_floors(path):
    floors, allowed, reasons = [], {}, {}
    target = None
    for number, raw in enumerate(open(path, encoding='utf-8'), 1):
        line = raw.rstrip('\n')
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        if line.startswith('floors:'):
            floors = line.split(':', 1)[1].split()
        elif line.startswith('up '):
            target, _, reason = line[3:].partition(':')
            target = target.strip()
            if not reason.strip():
                sys.exit(f'{path}:{number}: {target} has no reason')
            reasons[target] = reason.strip()
        elif line.startswith('  ') and target:
            allowed[(line.strip(), target)] = number
        else:
            sys.exit(f'{path}:{number}: not a floor list, a reason or a source: {line}')
    return floors, allowed, reasons


def folder(relative):
    return relative.split('/', 1)[0] if '/' in relative else None


def main():
    root = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    listing = os.path.join(here, 'floors.txt')
    floors, allowed, reasons = read_floors(listing)
    floor = {name: i for i, name in enumerate(floors)}
    game = os.path.join(root, 'src', 'game')
    faults, upward = [], collections.defaultdict(list)
    folders = sorted(d for d in os.listdir(game) if os.path.isdir(os.path.join(game, d)))
    for name in folders:
        if name not in floor:
            faults.append(f'src/game/{name}/ is on no floor of {listing}')
    for directory, _, files in os.walk(game):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, game).replace(os.sep, '/')
            own = folder(relative)
            if own not in floor:
                continue
            shown = 'src/game/' + relative
            for number, line in enumerate(open(path, encoding='utf-8', errors='replace'), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = 'game/' + match.group(1)
                theirs = folder(match.group(1))
                if theirs not in floor or floor[theirs] <= floor[own]:
                    continue
                where = f'{shown}:{number}: {own} (floor {floor[own]}) includes {target} ({theirs}, floor {floor[theirs]})'
                if name.endswith('.h'):
                    faults.append(where + ': a header never includes a higher floor; declare the type forward, or '
                                  'move the type down to the floor that owns it')
                elif (shown, target) in allowed:
                    upward[target].append(shown)
                    allowed[(shown, target)] = None
                else:
                    faults.append(where + ': not in the list of upward includes; carry it by an event or a '
                                  'callback, or name it in floors.txt with its reason')
    for (shown, target), number in sorted(allowed.items()):
        if number is not None:
            faults.append(f'{listing}:{number}: {shown} no longer includes {target} from below; drop the entry')
    if '--list' in sys.argv:
        for target in sorted(upward):
            print(f'up {target}: {reasons.get(target, "")}')
            for shown in sorted(set(upward[target])):
                print('  ' + shown)
    for fault in faults:
        print(fault)
    total = sum(len(v) for v in upward.values())
    print(f'{len(floors)} floors; {total} upward includes in sources, each listed with its reason; '
          f'{len(faults)} faults', file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
