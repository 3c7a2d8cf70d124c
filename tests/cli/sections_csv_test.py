#!/usr/bin/env python3
"""The CSV of the second-order sections reads as numbers with numpy.loadtxt(path,
delimiter=',', skiprows=1), and the numbers read are the sections of the JSON answer.

usage: sections_csv_test.py KALVORIN_CLI

Reference: the same requirement's --format json answer ("sos" of each variant's filter),
compared exactly: both writers print the shortest round-trip text of each double.
Exit status 1 with the failing cases listed.
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

WORKED = ["--kind", "bandpass", "--approx", "zolotarev-cauer", "--passband", "1", "--stopband", "40",
          "--edges", "800,1000,2000,2500", "--fs", "8000"]
CASES = [
    # name, arguments, the variants whose sections the file holds
    ("workedVariant1", WORKED + ["--variant", "1"], [1]),
    ("workedEveryVariant", WORKED, list(range(1, 12))),
    ("analogLowpass", ["--kind", "lowpass", "--approx", "chebyshev", "--passband", "1", "--stopband", "40",
                       "--edges", "1000,2000", "--variant", "2"], [2]),
    ("digitalBandstopOddOrder", ["--kind", "bandstop", "--approx", "butterworth", "--passband", "1",
                                 "--stopband", "40", "--edges", "800,1000,2000,2500", "--fs", "8000",
                                 "--order", "13", "--variant", "4"], [4]),
    # Variant 7 of this requirement has no filter: the file holds the others, the reason
    # goes to standard error.
    ("aVariantWithoutFilter", ["--kind", "lowpass", "--approx", "chebyshev", "--passband", "1",
                               "--stopband", "40", "--edges", "1000,2000"], [1, 2, 3, 4, 5, 6]),
]


def run(cli, args):
    return subprocess.run([cli] + args, capture_output=True, text=True, timeout=60)


def check(cli, name, args, variants, folder):
    csv = run(cli, args + ["--filter", "sos", "--format", "csv"])
    if csv.returncode != 0:
        return f"exit {csv.returncode}: {csv.stderr.strip()}"
    path = os.path.join(folder, name + ".csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(csv.stdout)
    try:
        read = np.loadtxt(path, delimiter=",", skiprows=1, ndmin=2)
    except ValueError as e:
        return f"numpy.loadtxt: {e}"
    design = json.loads(run(cli, args + ["--filter", "sos", "--format", "json"]).stdout)
    expected = []
    for v in design["variants"]:
        if v["number"] in variants:
            for i, section in enumerate(v["filter"]["sos"]):
                expected.append([v["number"], i + 1] + section)
    expected = np.array(expected, dtype=float)
    if read.shape != expected.shape:
        return f"shape {read.shape}, expected {expected.shape}"
    if not np.array_equal(read, expected):
        return f"numbers differ at {np.argwhere(read != expected)[:3].tolist()}"
    selected = {v["number"] for v in design["variants"] if "filter" in v or "filterReason" in v}
    missing = sorted(selected - set(variants))
    for number in missing:
        if f"variant {number}:" not in csv.stderr:
            return f"variant {number} without sections is not named on standard error: {csv.stderr!r}"
    return None


def main():
    cli = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, args, variants in CASES:
            failure = check(cli, name, args, variants, folder)
            if failure:
                failures.append(f"{name}: {failure}")
    for f in failures:
        print(f)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} section files read back")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
