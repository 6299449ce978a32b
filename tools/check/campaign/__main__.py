"""The fault campaign: the real launcher, real processes, real kill -9, a real loopback content
server and the real importer, with every trial checked for the findings in common.FINDINGS.

    /usr/bin/python3 -m tools.check.campaign [--build build/dev] [--jobs 4] [--scale 1.0]
        [--kinds input,store,kill,content,import] [--seed N] [--out DIR] [--keep]

At --scale 1 it runs 1,000 child-input runs, 300 store corruptions, 350 kill -9 trials, 75
content-server faults and 125 importer trials; --scale 0.02 is a few minutes' smoke. It prints one
line per finding as it comes, then a summary (trials and findings per kind) that it also writes
to OUT/summary.json; it exits 1 when anything was found. A failed trial's folder is kept in OUT.
"""

import argparse
import json
import os
import random
import shutil
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor, as_completed

from tools.check.campaign import child, common, content, imports, kills, store

KINDS = {"input": (child.trial, 1000), "store": (store.trial, 300), "kill": (kills.trial, 350),
         "content": (content.trial, 75), "import": (imports.trial, 125)}


def main():
    parser = argparse.ArgumentParser(description="The fault campaign on the real game.")
    parser.add_argument("--build", default=os.path.join(common.REPO, "build", "dev"))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--out", default=None)
    parser.add_argument("--keep", action="store_true", help="keep every trial's folder, not only failed ones")
    args = parser.parse_args()
    kinds = [k for k in args.kinds.split(",") if k]
    for kind in kinds:
        if kind not in KINDS:
            parser.error("no kind of trial %r (known: %s)" % (kind, ", ".join(KINDS)))
    ctx = common.Context(args.build, None)
    if not os.access(ctx.launcher, os.X_OK):
        parser.error("no launcher at %s: build it first (cmake --build --preset dev)" % ctx.launcher)
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 30)
    out = os.path.abspath(args.out or tempfile.mkdtemp(prefix="beatling-campaign-"))
    os.makedirs(out, exist_ok=True)
    ctx.scratch = out
    ctx.keep = args.keep
    print("campaign: seed %d, %d jobs, scale %g, build %s, folders in %s" % (seed, args.jobs, args.scale,
                                                                             ctx.build, out), flush=True)
    started = time.monotonic()
    rng = random.Random(seed)
    work = []
    for kind in kinds:
        run, full = KINDS[kind]
        count = max(1, int(round(full * args.scale)))
        for index in range(count):
            work.append((kind, run, index, rng.randrange(1 << 30)))
    results = {kind: [] for kind in kinds}
    # The kill trials of one worker share a data folder (a player killed again and again), so each
    # chain runs on one thread; everything else is one trial a task.
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(run, ctx, index, trial_seed): (kind, index, trial_seed)
                   for kind, run, index, trial_seed in work}
        done = 0
        for future in as_completed(futures):
            kind, index, trial_seed = futures[future]
            try:
                result = future.result()
            except Exception as error:  # a fault of the campaign itself, said and counted
                result = {"kind": kind, "findings": ["campaign_error"], "error": repr(error), "seed": trial_seed}
            results[kind].append(result)
            done += 1
            if result["findings"]:
                print("FINDING %s #%d (seed %d): %s %s" % (kind, index, trial_seed, ", ".join(result["findings"]),
                                                          {k: v for k, v in result.items()
                                                           if k not in ("findings", "kind")}), flush=True)
            elif not args.keep and result.get("where"):
                shutil.rmtree(result["where"], ignore_errors=True)
            if done % 100 == 0:
                print("campaign: %d of %d trials, %.0f s" % (done, len(work), time.monotonic() - started), flush=True)
    elapsed = time.monotonic() - started
    summary = {"seed": seed, "jobs": args.jobs, "scale": args.scale, "seconds": round(elapsed, 1), "kinds": {}}
    total_findings = 0
    for kind in kinds:
        per = {}
        for result in results[kind]:
            for finding in result["findings"]:
                per[finding] = per.get(finding, 0) + 1
        extra = {}
        if kind == "input":
            extra = {"game_hours": round(len(results[kind]) * child.FRAMES / 60 / 3600, 1),
                     "plays": sum(r.get("plays", 0) for r in results[kind]),
                     "completed": sum(r.get("completed", 0) for r in results[kind]),
                     "replays": sum(r.get("replays", 0) for r in results[kind]),
                     "gate_shown": sum(r.get("gate_shown", 0) for r in results[kind]),
                     "gate_opened": sum(r.get("gate_opened", 0) for r in results[kind])}
        variants = {}
        for result in results[kind]:
            name = result.get("profile") or result.get("case") or ""
            variants[name] = variants.get(name, 0) + 1
        summary["kinds"][kind] = {"trials": len(results[kind]), "findings": per, "variants": variants, **extra}
        total_findings += sum(per.values())
    summary["findings"] = total_findings
    with open(os.path.join(out, "summary.json"), "w") as f:
        json.dump({"summary": summary, "trials": results}, f, indent=1, sort_keys=True)
    print("\ncampaign summary (seed %d, %.0f s on %d jobs):" % (seed, elapsed, args.jobs))
    for kind in kinds:
        entry = summary["kinds"][kind]
        findings = ", ".join("%s %d" % (k, v) for k, v in sorted(entry["findings"].items())) or "no finding"
        more = "".join(" %s=%s" % (k, entry[k]) for k in ("game_hours", "plays", "replays", "completed", "gate_shown",
                                                                 "gate_opened")
                       if k in entry)
        print("  %-8s %5d trials: %s%s" % (kind, entry["trials"], findings, more))
        print("           %s" % ", ".join("%s %d" % (k, v) for k, v in sorted(entry["variants"].items())))
    print("%d findings; the whole record is %s" % (total_findings, os.path.join(out, "summary.json")))
    return 1 if total_findings else 0


if __name__ == "__main__":
    sys.exit(main())
