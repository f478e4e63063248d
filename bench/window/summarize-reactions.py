"""Medians per kind of action from window-reaction-timer lines prefixed with "kind | "."""
import re
import statistics
import sys

kinds = {}
for line in open(sys.argv[1], encoding="utf-8"):
    kind, _, rest = line.partition(" | ")
    found = re.search(r"last\s+([\d.]+) ms.*cpu\s+([-\d.]+) ms", rest)
    painted, cpu = (float(found.group(1)), float(found.group(2))) if found else (None, None)
    kinds.setdefault(kind, []).append((painted, cpu))

for kind, runs in kinds.items():
    painted = [p for p, _ in runs if p is not None]
    cpu = [c for p, c in runs if p is not None]
    unchanged = len(runs) - len(painted)
    if not painted:
        print(f"{kind:22s} n={len(runs):2d} no screen change")
        continue
    print(f"{kind:22s} n={len(painted):2d} painted median {statistics.median(painted):7.1f} ms "
          f"(min {min(painted):6.1f}, max {max(painted):6.1f}), window-thread CPU median "
          f"{statistics.median(cpu):6.1f} ms" + (f", {unchanged} without change" if unchanged else ""))
