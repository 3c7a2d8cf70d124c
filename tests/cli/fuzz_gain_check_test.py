#!/usr/bin/env python3
"""The random-input check's rule for a response above 0 dB: a gain that the rounding of
the filter's long double roots explains passes, any larger one is a failure.

usage: fuzz_gain_check_test.py FUZZ_BATCH_SCRIPT KALVORIN_CLI

Reference: mpmath at 60 digits on the exact filters of the two designs below (Butterworth
prototype, band transformation, bilinear transform): 0 dB at fs/2 (the bandstop) and at
0.0115 (the highpass). Their roots rounded correctly to long double already give -9.9e-6 dB
and +2.5e-8 dB there, the filters as built -1.07e-5 dB and -1.07e-6 dB; the first-order
bound of one unit of long double rounding per root is 7.9e-4 dB and 2.8e-5 dB.
A case with a shift lowers every attenuation the CLI answers by that many dB, through a
wrapper, as a filter with a real gain would.
Exit status 1 with the failing cases listed.
"""
import importlib.machinery
import importlib.util
import json
import os
import stat
import sys
import tempfile

# Every pole within 1e-12 of z = -1: the upper passband edge 2.5e-10 below fs/2.
BANDSTOP_NEXT_TO_HALF_FS = {
    "kind": "bandstop", "approx": "butterworth", "system": "D1,D2", "passband": "0.0002335827161230321",
    "stopband": "2.0485870744536716e-07",
    "edges": ["231.33081009157712", "233.72704179315707", "725.2970325834842", "818.0254383228621"],
    "fs": "1636.0508766462196", "variant": 4, "filter": "sos", "response": 3}
# Every pole within 1e-11 of z = 1: edges 1e-12 of fs above 0.
HIGHPASS_NEXT_TO_ZERO = {
    "kind": "highpass", "approx": "butterworth", "system": "dA,A0", "passband": 0.0001588716519402682,
    "stopband": 9.008586128581195, "edges": [0.009994412417348508, "0.01031731867132285"],
    "fs": "9188163979.27715", "variant": 2, "filter": "sos", "response": 20}
# Inverse Chebyshev at order 896, every edge 1e-11 of fs above 0: a gain of 1.4e-6 dB at
# its response's top point, an allowance of 6.5e-5 dB.
INVERSE_CHEBYSHEV_NEXT_TO_ZERO = {
    "kind": "bandstop", "approx": "inverse-chebyshev", "system": "E1,E2", "passband": "0.8539747791610022",
    "stopband": "2294214.6556370705",
    "edges": ["7.590492064993632e-15", "8.107795929659938e-15", "1.7780537304500927e-14", 1.8749024846913562e-14],
    "fs": "0.00065581891927458654", "order": 896, "variant": 3, "response": 13}
ORDINARY_LOWPASS = {
    "kind": "lowpass", "approx": "butterworth", "system": "dA,A0", "passband": 1, "stopband": 40,
    "edges": [1000, 2000], "fs": 8000, "variant": 1, "response": 50}

CASES = [
    # name, line, attenuation shift (dB), whether a failure is expected
    ("bandstopGainAtHalfFsIsRounding", BANDSTOP_NEXT_TO_HALF_FS, 0.0, False),
    ("highpassGainAboveItsEdgeIsRounding", HIGHPASS_NEXT_TO_ZERO, 0.0, False),
    ("inverseChebyshevGainIsRounding", INVERSE_CHEBYSHEV_NEXT_TO_ZERO, 0.0, False),
    # The allowance at fs/2 is 3.2e-3 dB: 1e-2 dB is beyond any rounding of the roots.
    ("bandstopGainBeyondItsRootsFails", BANDSTOP_NEXT_TO_HALF_FS, 1e-2, True),
    # Roots far from the circle explain nothing beyond the evaluation's 1e-6 dB.
    ("ordinaryLowpassWithAGainFails", ORDINARY_LOWPASS, 1e-5, True),
]

WRAPPER = """#!/usr/bin/env python3
import json, subprocess, sys
proc = subprocess.run([{cli!r}] + sys.argv[1:], stdin=sys.stdin, capture_output=True, text=True)
for line in proc.stdout.splitlines():
    obj = json.loads(line)
    for v in obj.get("variants", []):
        r = v.get("response")
        if isinstance(r, dict):
            r["attenuation_dB"] = [a - {shift!r} for a in r["attenuation_dB"]]
    print(json.dumps(obj))
sys.exit(proc.returncode)
"""


def load_fuzz(path):
    loader = importlib.machinery.SourceFileLoader("fuzz_batch", path)
    spec = importlib.util.spec_from_loader("fuzz_batch", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def main():
    fuzz = load_fuzz(sys.argv[1])
    real_cli = sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, line, shift, expect_failure in CASES:
            cli = real_cli
            if shift:
                cli = os.path.join(tmp, name)
                with open(cli, "w", encoding="utf-8") as f:
                    f.write(WRAPPER.format(cli=real_cli, shift=shift))
                os.chmod(cli, stat.S_IRWXU)
            text = json.dumps(line)
            path = os.path.join(tmp, name + ".jsonl")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text + "\n")
            proc, _ = fuzz.run(cli, path)
            answer = proc.stdout.decode("utf-8").splitlines()[0]
            gains = fuzz.gains_of(answer)
            # Each case is about a gain in the response: without one it would test nothing.
            if not gains:
                failures.append(f"{name}: no gain in the response to weigh")
                continue
            claims = [(1, text, answer, variant, g) for variant, g in gains]
            found = fuzz.unexplained_gains(cli, claims)
            if bool(found) != expect_failure:
                failures.append(f"{name}: expected {'a failure' if expect_failure else 'none'}, got {found}")
            elif expect_failure and "beyond the" not in found[0]:
                failures.append(f"{name}: failed for another reason: {found[0]}")
    for f in failures:
        print(f)
    print(f"{len(CASES)} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
