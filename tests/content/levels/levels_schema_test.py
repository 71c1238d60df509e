#!/usr/bin/env python3
"""The levels schema against the game's checker: the shipped levels and the docs' example pass
both; each broken file is refused by the checker, and by the schema too wherever a schema can say
it (places on the arena's ground and the enemy count are the checker's alone); the schema's enemy
kinds are those of enemies.json.

Usage: levels_schema_test.py WRECKPARK SOURCE_DIR"""
import copy
import json
import pathlib
import subprocess
import sys
import tempfile

import jsonschema

game, source = sys.argv[1], pathlib.Path(sys.argv[2])
schema = json.loads((source / "content/levels/levels.schema.json").read_text())
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
example = json.loads((source / "docs/level-example.json").read_text())
failures = []


def checker_accepts(document, folder):
    path = pathlib.Path(folder) / "case.json"
    path.write_text(json.dumps(document, indent=1))
    run = subprocess.run([game, "--check-levels", str(path)], capture_output=True, text=True)
    if run.returncode not in (0, 1):
        failures.append(f"--check-levels exited {run.returncode}: {run.stderr}")
    return run.returncode == 0


def level(document):
    return document["levels"][0]


def broken(change):
    document = copy.deepcopy(example)
    change(document)
    return document


def set_in(path, value):
    def change(document):
        target = document
        for step in path[:-1]:
            target = target[step]
        if value is None:
            del target[path[-1]]
        else:
            target[path[-1]] = value
    return change


kill, secure = ["levels", 0, "objectives", 0], ["levels", 0, "objectives", 1]
enemy, bay = kill + ["enemies", 0], secure + ["bays", 0]
# (name, change, whether a schema can say it)
cases = [
    ("no levels", set_in(["levels"], []), True),
    ("thirty-one levels", lambda d: d["levels"].extend([copy.deepcopy(level(d)) for _ in range(30)]), True),
    ("objectives missing", set_in(["levels", 0, "objectives"], None), True),
    ("no objectives", set_in(["levels", 0, "objectives"], []), True),
    ("unknown objective kind", set_in(kill + ["kind"], "protect"), True),
    ("unknown enemy kind", set_in(enemy + ["kind"], "tank"), True),
    ("hits 0", set_in(enemy + ["hits"], 0), True),
    ("hits not whole", set_in(enemy + ["hits"], 2.5), True),
    ("aggression above 1", set_in(enemy + ["aggression"], 1.5), True),
    ("heading 400", set_in(enemy + ["heading"], 400), True),
    ("a place of three numbers", set_in(enemy + ["at"], [1, 2, 3]), True),
    ("a text for a number", set_in(enemy + ["hits"], "two"), True),
    ("misspelt key", lambda d: d["levels"][0]["objectives"][0]["enemies"][0].update(agression=0.3), True),
    ("kill objective without enemies", set_in(kill + ["enemies"], []), True),
    ("kill objective with a bay", set_in(kill + ["bays"], [{"at": [30, 0], "size": [6, 8]}]), True),
    ("secure objective without a bay", set_in(secure + ["bays"], []), True),
    ("secure objective with an enemy", set_in(secure + ["enemies"], [{"kind": "scout", "at": [30, 0], "aggression": 0.2, "hits": 2}]), True),
    ("bay too small", set_in(bay + ["size"], [2, 8]), True),
    ("prop without colour", lambda d: d["levels"][0]["objectives"][1]["props"][0].pop("color"), True),
    ("colour above 1", set_in(secure + ["props", 0, "color"], [2, 0, 0]), True),
    ("spawn inside a wall", set_in(["levels", 0, "spawn", "at"], [-90, -70]), False),
    ("bay outside the arena", set_in(bay + ["at"], [-20, 400]), False),
    ("enemy on the spawn point", set_in(enemy + ["at"], [2, -68]), False),
    ("enemy count", set_in(["levels", 0, "totalenemies"], 2), False),
    ("spawn missing", set_in(["levels", 0, "spawn"], None), False),
    ("a spawn and a spawnOf", set_in(["levels", 0, "spawnOf"], 3), True),
    ("spawnOf not whole", lambda d: (d["levels"][0].pop("spawn"), d["levels"][0].update(spawnOf=2.5)), True),
    ("spawnOf beyond the levels", lambda d: (d["levels"][0].pop("spawn"), d["levels"][0].update(spawnOf=30)), True),
    ("spawnOf in another mode", lambda d: (d["levels"][0].pop("spawn"), d["levels"][0].update(spawnOf=12)), False),
    ("spawnOf without a spawn", lambda d: (d["levels"][0].pop("spawn"), d["levels"][0].update(spawnOf=9)), False),
    ("an empty mission text", set_in(["levels", 0, "missionText"], ""), True),
]

with tempfile.TemporaryDirectory() as folder:
    for name, document in [("shipped", json.loads((source / "content/data/levels.json").read_text())), ("example", example)]:
        errors = [e.message for e in validator.iter_errors(document)]
        if errors:
            failures.append(f"{name}: the schema refuses it: {errors[:3]}")
        if not checker_accepts(document, folder):
            failures.append(f"{name}: the checker refuses it")
    for name, change, schema_says in cases:
        document = broken(change)
        if checker_accepts(document, folder):
            failures.append(f"{name}: the checker accepts it")
        schema_refuses = any(True for _ in validator.iter_errors(document))
        if schema_refuses != schema_says:
            failures.append(f"{name}: the schema {'accepts' if schema_says else 'refuses'} it")

kinds = {k["name"] for k in json.loads((source / "content/data/enemies.json").read_text())["kinds"]}
if set(schema["$defs"]["enemy"]["properties"]["kind"]["enum"]) != kinds:
    failures.append(f"the schema's enemy kinds are not those of enemies.json: {sorted(kinds)}")

for f in failures:
    print("FAIL:", f)
print(f"{max(0, len(cases) + 2 - len(failures))} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
