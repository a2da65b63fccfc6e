#!/usr/bin/env python3
# soak.py ENGINE FAIRY GAMES JOBS SEED VARIANT KEEP: the games of tools/soak.sh,
# which checks the arguments and describes the run.
import concurrent.futures, os, random, re, subprocess, sys, threading, time

engine, fairy, games, jobs, seed, which, keep = sys.argv[1:]
games, jobs, seed = int(games), int(jobs), int(seed)
variants = ["normal", "knightmate"] if which == "both" else [which]
PLY_LIMIT = 1000
GAME_SECONDS = 600


class Fairy:
    """One Fairy-Stockfish process, asked for legal moves and checks."""

    def __init__(self):
        self.p = subprocess.Popen([fairy], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.variant = None
        self.send("uci")
        self.until(lambda l: l == "uciok")

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def until(self, done):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("Fairy-Stockfish ended")
            line = line.rstrip("\n")
            lines.append(line)
            if done(line):
                return lines

    def set_variant(self, variant):
        if variant != self.variant:
            self.send("setoption name UCI_Variant value " + ("knightmate" if variant == "knightmate" else "chess"))
            self.send("isready")
            self.until(lambda l: l == "readyok")
            self.variant = variant

    def look(self, position):
        """The FEN, whether the side to move is in check, and its legal moves."""
        self.send("position " + position)
        self.send("d")
        self.send("go perft 1")
        lines = self.until(lambda l: l.startswith("Nodes searched"))
        fen = next(l[5:] for l in lines if l.startswith("Fen: "))
        check = next(l for l in lines if l.startswith("Checkers:")).split(":", 1)[1].strip() != ""
        legal = {l.split(":")[0] for l in lines if re.fullmatch(r"[a-h][1-8][a-h][1-8][a-z]?: 1", l)}
        return fen, check, legal


local = threading.local()


def fairy_for_thread():
    if not hasattr(local, "fairy"):
        local.fairy = Fairy()
    return local.fairy


def to_uci(move, variant):
    """The engine's e2e4 / e7e8=Q (=N or =M for the stepper in knightmate) as UCI."""
    m = re.fullmatch(r"([a-h][1-8][a-h][1-8])(?:=([QRBNM]))?", move)
    if not m:
        return None
    piece = (m.group(2) or "").lower()
    if variant == "knightmate" and piece in ("n", "m"):
        piece = "m"
    return m.group(1) + piece


def to_input(uci, g):
    """A UCI move as the engine takes it: the prompt's stepper is n, xboard's m."""
    if g["variant"] == "knightmate" and uci.endswith("m") and not g["xboard"]:
        return uci[:-1] + "n"
    return uci


def kind(fen, uci):
    """What a legal move is, read from the board before it: a promotion
    ("promotion to q"), a castling, an en-passant capture, or None."""
    rows = fen.split()[0].split("/")
    board = {}
    for rank, row in zip("87654321", rows):
        file = 0
        for c in row:
            if c.isdigit():
                file += int(c)
            else:
                board["abcdefgh"[file] + rank] = c
                file += 1
    piece = board.get(uci[:2], "").lower()
    if len(uci) == 5:
        return "promotion to " + uci[4]
    if piece == "k" and uci[:2] in ("e1", "e8") and uci[2:4] in ("g1", "c1", "g8", "c8") and uci[1] == uci[3]:
        return "castling"
    if piece == "p" and uci[0] != uci[2] and uci[2:4] not in board:
        return "en passant"
    return None


def run_engine(script):
    start = time.monotonic()
    try:
        p = subprocess.run([engine], input=script, capture_output=True, text=True, timeout=GAME_SECONDS)
        return p.returncode, p.stdout, time.monotonic() - start
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
        return "timeout", out, time.monotonic() - start


def setup_lines(g):
    lines = ["xboard", "protover 2"] if g["xboard"] else []
    lines.append("sd %d" % g["depth"])
    if g["variant"] == "knightmate":
        lines.append("variant knightmate")
    lines.append("force")
    if g["fen"]:
        lines.append("%s %s" % (g["fen_command"], g["fen"]))
    else:
        lines += [to_input(m, g) for m in g["opening"]]
    return lines


def replay_move(g, moves):
    """What the engine plays, in a fresh process, after the set-up and `moves`."""
    script = "\n".join(setup_lines(g) + [to_input(m, g) for m in moves] + ["go", "quit"]) + "\n"
    status, out, _ = run_engine(script)
    found = re.search(r"^move (\S+)$", out, re.M)
    return script, status, (to_uci(found.group(1), g["variant"]) if found else None)


def make_game(variant, index):
    rng = random.Random("%d/%s/%d" % (seed, variant, index))
    fairy = fairy_for_thread()
    fairy.set_variant(variant)
    # Set-up by moves, by a FEN with N or with M for the stepper; at the
    # prompt or in xboard mode.
    g = {"variant": variant, "index": index, "depth": rng.choice([1, 2, 2, 3]), "xboard": index // 4 % 2 == 1,
         "opening": [], "fen": None, "fen_command": rng.choice(["setboard", "fen"])}
    fen, _, legal = fairy.look("startpos")
    for _ in range(rng.randint(2, 8)):
        if not legal:
            break
        g["opening"].append(rng.choice(sorted(legal)))
        fen, _, legal = fairy.look("fen %s moves %s" % (fen, g["opening"][-1]))
    style = index % 4
    if style >= 2:
        # The engine writes the stepper N; it also reads xboard's M.
        g["fen"] = fen if style == 3 else fen.replace("m", "n").replace("M", "N")
        g["base"], g["played"] = "fen " + fen, []
    else:
        g["base"], g["played"] = "startpos", list(g["opening"])
    return g


def play(variant, index):
    g = make_game(variant, index)
    fairy = fairy_for_thread()
    fairy.set_variant(variant)
    script = "\n".join(setup_lines(g) + ["both", "quit"]) + "\n"
    status, out, seconds = run_engine(script)
    r = {"variant": variant, "index": index, "depth": g["depth"], "script": script, "problems": [],
         "plies": 0, "checked": 0, "illegal": 0, "result": None, "seconds": seconds,
         "crash": isinstance(status, int) and status != 0, "hang": status == "timeout", "spot": None, "special": {}}
    if status != 0:
        r["problems"].append("engine exit status %s%s" % (status, " (signal %d)" % -status
                                                          if isinstance(status, int) and status < 0 else ""))
    played = len(g["played"])
    moves = list(g["played"])  # from the base position: the opening, then the game
    start_ply = (1 if " b " in g["fen"] else 0) if g["fen"] else len(g["opening"])
    over = None
    fen, check, legal = fairy.look(g["base"] + (" moves " + " ".join(moves) if moves else ""))
    lost = False  # after an illegal or unrecovered move the board is unknown
    for line in out.split("\n"):
        line = re.sub(r"^(tovelin> )+", "", line)
        if "no such move" in line or "error" in line:
            r["problems"].append("engine said: " + line)
        if line == "resign" and over is None:
            over = "resign"
            continue
        m = re.fullmatch(r"move (\S+)", line)
        if m and not lost:
            if over:
                r["problems"].append("move after game over: " + line)
            uci = to_uci(m.group(1), variant)
            r["checked"] += 1
            if uci is None or uci not in legal:
                r["illegal"] += 1
                r["problems"].append("illegal move %s at ply %d, position %s"
                                     % (m.group(1), start_ply + len(moves) - played, fen))
                lost = True
                continue
            special = kind(fen, uci)
            if special:
                r["special"][special] = r["special"].get(special, 0) + 1
            moves.append(uci)
            fen, check, legal = fairy.look("fen %s moves %s" % (fen, uci))
        m = re.search(r"game over: (\S+)", line)
        if m and over is None:
            over = m.group(1)
    r["plies"] = len(moves) - played
    final_ply = start_ply + r["plies"]
    if not over:
        r["problems"].append("no 'game over: ' or 'resign' line")
    elif not r["problems"]:
        if over == "resign":
            if legal:
                r["result"] = "resignation"
            else:
                r["problems"].append("resign at ply %d, where the game is already over" % final_ply)
        elif over in ("1-0", "0-1"):
            # Black to move (an odd ply) and mated: 1-0.
            if legal or not check or (over == "1-0") != (final_ply % 2 == 1):
                r["problems"].append("'game over: %s' at ply %d, but the final position has %d legal moves%s"
                                     % (over, final_ply, len(legal), ", check" if check else ""))
            else:
                r["result"] = "white mates" if over == "1-0" else "black mates"
        elif over == "1/2-1/2" and not legal and not check:
            r["result"] = "stalemate"
        elif over == "1/2-1/2" and legal and final_ply == PLY_LIMIT:
            r["result"] = "ply limit"
        else:
            r["problems"].append("'game over: %s' at ply %d with %d legal moves%s"
                                 % (over, final_ply, len(legal), ", check" if check else ""))
    # One move of the game replayed in a fresh process must come out the
    # same.
    if not r["problems"] and r["plies"]:
        at = played + random.Random("spot/%d/%s/%d" % (seed, variant, index)).randrange(r["plies"])
        rscript, _, move = replay_move(g, moves[played:at])
        r["spot"] = move == moves[at]
        if not r["spot"]:
            r["problems"].append("replay of ply %d gave %s, the game %s; replay:\n%s"
                                 % (start_ply + at - played, move, moves[at], rscript))
    if r["problems"]:
        os.makedirs(keep, exist_ok=True)
        name = os.path.join(keep, "%s-%d" % (variant, index))
        with open(name + ".in", "w") as f:
            f.write(script)
        with open(name + ".out", "w") as f:
            f.write(out)
    return r


def main():
    print("engine %s, checker %s, %d games per variant, %d jobs, seed %d" % (engine, fairy, games, jobs, seed))
    failed = False
    for variant in variants:
        start = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            results = list(pool.map(lambda i: play(variant, i), range(games)))
        wall = time.monotonic() - start
        count = lambda key: sum(r[key] for r in results)
        outcomes = {}
        for r in results:
            outcomes[r["result"] or "no result"] = outcomes.get(r["result"] or "no result", 0) + 1
        depths = {}
        for r in results:
            depths[r["depth"]] = depths.get(r["depth"], 0) + 1
        spots = [r["spot"] for r in results if r["spot"] is not None]
        print("\n%s:" % variant)
        print("  games            %d (sd %s)" % (len(results), ", ".join("%d: %d" % kv for kv in sorted(depths.items()))))
        print("  plies            %d (longest %d)" % (count("plies"), max((r["plies"] for r in results), default=0)))
        print("  moves checked    %d" % count("checked"))
        special = {}
        for r in results:
            for k, v in r["special"].items():
                special[k] = special.get(k, 0) + v
        print("  among them       " + ", ".join("%s %d" % kv for kv in sorted(special.items())))
        print("  illegal moves    %d" % count("illegal"))
        print("  crashes          %d (and %d games past %d s)" % (sum(r["crash"] for r in results),
                                                           sum(r["hang"] for r in results), GAME_SECONDS))
        print("  replay checks    %d, %d the same" % (len(spots), sum(spots)))
        print("  results          " + ", ".join("%s %d" % kv for kv in sorted(outcomes.items())))
        print("  time             %.1f s wall, %.1f s in the engine's games" % (wall, sum(r["seconds"] for r in results)))
        bad = [r for r in results if r["problems"]]
        print("  games with a finding %d" % len(bad))
        for r in bad:
            failed = True
            print("\n  %s game %d (kept as %s/%s-%d.in):" % (variant, r["index"], keep, variant, r["index"]))
            for problem in r["problems"]:
                print("    " + problem.replace("\n", "\n      "))
            print("    script:\n      " + r["script"].rstrip("\n").replace("\n", "\n      "))
        sys.stdout.flush()
    sys.exit(1 if failed else 0)


main()
