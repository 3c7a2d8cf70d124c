#!/usr/bin/env python3
"""Writes the seeded requirement grid that scripts/compare-output feeds to kalvorin-cli.

Every filter kind x approximation x analog/digital x tolerance system, with orders from
the minimal one (no "order" key) up to 1000, plus malformed and rejected lines so the
error answers are compared too. The same seed always gives the same lines.

usage: output-grid.py [--lines N] [--seed S] [--table]
  --table  one requirement per line as kalvorin-cli options (for the table and CSV forms)
"""
import argparse
import json
import random

KINDS = ["lowpass", "highpass", "bandpass", "bandstop"]
APPROXES = ["butterworth", "chebyshev", "inverse-chebyshev", "zolotarev-cauer"]
SYSTEMS = ["dA,A0", "Dp,Ds", "D1,D2", "E1,E2"]


def tolerances(rng, system):
    dA = 10 ** rng.uniform(-3, 0.7)
    A0 = rng.uniform(20, 120)
    if system == "dA,A0":
        return dA, A0
    # The other systems from the same dB pair, by their textbook definitions.
    eps2 = 10 ** (dA / 10) - 1
    att = 10 ** (-A0 / 20)
    if system == "Dp,Ds":
        return 1 - 10 ** (-dA / 20), att
    if system == "D1,D2":
        d1 = (10 ** (dA / 20) - 1) / (10 ** (dA / 20) + 1)
        return d1, att * (1 + d1)
    return eps2 ** 0.5, (10 ** (A0 / 10) - 1) ** 0.5


def edges(rng, kind, scale):
    if kind in ("lowpass", "highpass"):
        a = rng.uniform(0.05, 1.0)
        b = a * rng.uniform(1.01, 4.0)
        return [a * scale, b * scale]
    xs = sorted(rng.uniform(0.05, 1.0) for _ in range(4))
    return [x * scale for x in xs]


def requirement(rng):
    kind = rng.choice(KINDS)
    approx = rng.choice(APPROXES)
    system = rng.choice(SYSTEMS)
    scale = 10 ** rng.choice([-3, 0, 3, 6])
    p, s = tolerances(rng, system)
    req = {"kind": kind, "approx": approx, "system": system,
           "passband": float(f"{p:.6g}"), "stopband": float(f"{s:.6g}"),
           "edges": [float(f"{e:.7g}") for e in edges(rng, kind, scale)]}
    if rng.random() < 0.5:
        req["fs"] = float(f"{max(req['edges']) * rng.uniform(2.05, 8.0):.6g}")
    r = rng.random()
    if r < 0.25:
        req["order"] = rng.choice([1, 2, 3, 10, 50, 200, 500, 1000])
    elif r < 0.35:
        req["order"] = rng.randint(1, 1000)
    return req


def broken(rng):
    return rng.choice([
        '{"kind":"lowpass"',
        '[]',
        '{"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[2000,1000]}',
        '{"kind":"bandpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2,3]}',
        '{"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":"","stopband":40,"edges":[1,2]}',
        '{"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":40,"stopband":1,"edges":[1,2]}',
        '{"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2],"fs":3}',
        '{"kind":"notch","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2]}',
    ])


def options(req):
    args = ["--kind", req["kind"], "--approx", req["approx"], "--system", req["system"],
            "--passband", repr(req["passband"]), "--stopband", repr(req["stopband"]),
            "--edges", ",".join(repr(e) for e in req["edges"])]
    if "fs" in req:
        args += ["--fs", repr(req["fs"])]
    if "order" in req:
        args += ["--order", str(req["order"])]
    return " ".join(args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lines", type=int, default=600)
    parser.add_argument("--seed", type=int, default=20261230)
    parser.add_argument("--table", action="store_true")
    a = parser.parse_args()
    rng = random.Random(a.seed)
    for _ in range(a.lines):
        if not a.table and rng.random() < 0.05:
            print(broken(rng))
            continue
        req = requirement(rng)
        print(options(req) if a.table else json.dumps(req, separators=(",", ":")))


if __name__ == "__main__":
    main()
