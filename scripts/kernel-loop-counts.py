#!/usr/bin/env python3
"""Static instruction counts of the vector kernels' inner loops, per build.

Compiles effect/DspKernelsBaseline.cpp (x86-64 baseline, and aarch64 NEON when the cross compiler is
installed) and effect/DspKernelsAvx2.cpp to assembly with the real build's kernel flags, finds each
kernel's main loop (the largest natural loop of the function) and walks every path through one
iteration of it. Counts are per sample: renderVoiceRun and readDelayRun handle eight samples a pass,
runVoidNetwork one. For renderVoiceRun the shortest pass with one prefetch is the straight read (at the
original pitch) and the shortest with two is the general read path; both are without attack, fade or
tail, the common case. "longest" takes every optional step.

    scripts/kernel-loop-counts.py [--keep DIR]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# As effect/CMakeLists.txt and a Release build compile the kernels.
FLAGS = ["-std=c++17", "-O3", "-DNDEBUG", "-ffp-contract=off", "-Wno-psabi", "-I", os.path.join(ROOT, "effect")]
BUILDS = [
    ("aarch64", "aarch64-linux-gnu-g++", [], "DspKernelsBaseline.cpp"),
    ("x86-64", "g++", [], "DspKernelsBaseline.cpp"),
    ("avx2", "g++", ["-mavx2", "-mfma"], "DspKernelsAvx2.cpp"),
]
KERNELS = [("renderVoiceRun", 8), ("runVoidNetwork", 1), ("readDelayRun", 8)]

LABEL = re.compile(r"^([.\w$]+):")
UNCONDITIONAL = {"b", "jmp", "br"}
RETURNS = {"ret", "retq"}


CONDITIONAL = re.compile(r"^(b\.?(eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le)|c?bn?z|tbn?z|j[a-z]+)$")


def is_branch(op):
    return op in UNCONDITIONAL or CONDITIONAL.match(op) is not None


def functions(asm):
    """Name -> list of ('label', name) / ('insn', op, target-or-None) items."""
    result, current, body = {}, None, []
    for line in asm.splitlines():
        m = LABEL.match(line)
        if m and not m.group(1).startswith(".L"):
            current, body = m.group(1), []
            result[current] = body
            continue
        if current is None:
            continue
        if m:
            body.append(("label", m.group(1)))
            continue
        text = line.split("//")[0].split("\t#")[0].strip()
        if not text or text.startswith(".") or text.startswith("//") or text.startswith("#"):
            if text.startswith(".cfi_endproc"):
                current = None
            continue
        parts = text.split(None, 1)
        op = parts[0]
        target = None
        if is_branch(op) and len(parts) > 1:
            last = parts[1].split(",")[-1].strip()
            if last.startswith(".L"):
                target = last
        body.append(("insn", op, target))
    return result


def blocks_of(body):
    """Basic blocks: list of (label set, instruction ops, successors as block indices)."""
    blocks, labels_at = [], {}
    ops, labels = [], []

    def close():
        nonlocal ops, labels
        if ops or labels:
            blocks.append([labels, ops])
        ops, labels = [], []

    for item in body:
        if item[0] == "label":
            if ops:
                close()
            labels.append(item[1])
        else:
            ops.append(item[1:])
            if is_branch(item[1]) or item[1] in RETURNS:
                close()
    close()
    for i, (labels, _) in enumerate(blocks):
        for name in labels:
            labels_at[name] = i
    graph = []
    for i, (labels, ops) in enumerate(blocks):
        succ = []
        last_op, target = ops[-1] if ops else (None, None)
        if target is not None and target in labels_at:
            succ.append(labels_at[target])
        if last_op not in UNCONDITIONAL and last_op not in RETURNS and i + 1 < len(blocks):
            succ.append(i + 1)
        graph.append((labels, [op for op, _ in ops], succ))
    return graph


def main_loop(graph):
    """The natural loop with the most instructions: (header, node set)."""
    back_edges, state = [], {}

    def dfs(n):
        state[n] = 1
        for s in graph[n][2]:
            if state.get(s) == 1:
                back_edges.append((n, s))
            elif s not in state:
                dfs(s)
        state[n] = 2

    sys.setrecursionlimit(10000)
    dfs(0)
    best = None
    for latch, header in back_edges:
        nodes, stack = {header, latch}, [latch]
        while stack:
            n = stack.pop()
            if n == header:
                continue
            for p, (_, _, succ) in enumerate(graph):
                if n in succ and p not in nodes:
                    nodes.add(p)
                    stack.append(p)
        size = sum(len(graph[n][1]) for n in nodes)
        if best is None or size > best[2]:
            best = (header, nodes, size)
    return best[0], best[1]


def iteration_paths(graph, header, nodes):
    """(instruction count, prefetch count) of every path from the header back to it."""
    paths = []

    def walk(n, seen, count, prefetches):
        ops = graph[n][1]
        count += len(ops)
        prefetches += sum(1 for op in ops if op.startswith("prefetch") or op == "prfm")
        for s in graph[n][2]:
            if s == header:
                paths.append((count, prefetches))
            elif s in nodes and s not in seen:
                walk(s, seen | {s}, count, prefetches)

    walk(header, {header}, 0, 0)
    return paths


def counts(asm_text):
    fns = functions(asm_text)
    out = {}
    for kernel, samples in KERNELS:
        name = next(n for n in fns if kernel in n)
        graph = blocks_of(fns[name])
        header, nodes = main_loop(graph)
        paths = iteration_paths(graph, header, nodes)
        row = {"shortest": min(c for c, _ in paths) / samples, "longest": max(c for c, _ in paths) / samples}
        if kernel == "renderVoiceRun":
            for label, want in (("straight", 1), ("general", 2)):
                matching = [c for c, p in paths if p == want]
                row[label] = min(matching) / samples if matching else float("nan")
        out[kernel] = row
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--keep", help="write the assembly into this folder")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp()
    os.makedirs(folder, exist_ok=True)
    try:
        print(f"{'build':8} {'kernel':15} {'per sample':>44}")
        for build, compiler, extra, source in BUILDS:
            if shutil.which(compiler) is None:
                print(f"{build:8} ({compiler} not installed)")
                continue
            asm = os.path.join(folder, build + ".s")
            subprocess.run([compiler, *FLAGS, *extra, "-S", os.path.join(ROOT, "effect", source), "-o", asm],
                           check=True)
            with open(asm) as f:
                result = counts(f.read())
            for kernel, row in result.items():
                text = "  ".join(f"{k} {v:6.2f}" for k, v in row.items())
                print(f"{build:8} {kernel:15} {text}")
    finally:
        if not args.keep:
            shutil.rmtree(folder)


if __name__ == "__main__":
    main()
