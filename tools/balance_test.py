#!/usr/bin/env python3
"""Tests of the balance sweep: a round's trace read into its row, the survival estimate, and a tiny
sweep through scripts/balance (needs FACECHASE_BINARY, GNU parallel and matplotlib).

    FACECHASE_BINARY=build/release/app/facechase python3 tools/balance_test.py
"""
import csv
import json
import os
import pwd
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

import balance_report  # noqa: E402
import balance_round  # noqa: E402


def bot(t, index, state):
    return {"t": t, "type": "bot_state", "bot": index, "state": state}


class TraceRead(unittest.TestCase):
    def read(self, events, seconds=100.0):
        with tempfile.NamedTemporaryFile("w", suffix=".jsonl", delete=False) as fh:
            for event in events:
                fh.write(json.dumps(event) + "\n")
        try:
            return balance_round.read_trace(fh.name, seconds)
        finally:
            os.remove(fh.name)

    def test_cases(self):
        loaded = {"t": 2.0, "type": "scene_loaded"}
        hit = {"t": 0.0, "type": "player_hit"}
        cases = [
            # (name, events, survived, died, strikes, chases, escapes)
            ("a quiet round is censored at its end", [loaded], 100.0, 0, 0, 0, 0),
            ("death counts from the scene's load", [loaded, {"t": 32.0, "type": "player_died"}], 30.0, 1, 0, 0, 0),
            ("a chase left without a strike is an escape",
             [loaded, bot(5, 0, "ChasingState"), bot(9, 0, "IdleState")], 100.0, 0, 0, 1, 1),
            ("a chase with a strike is no escape",
             [loaded, bot(5, 0, "ChasingState"), dict(hit, t=6), bot(9, 0, "PrepareNextAttack")], 100.0, 0, 1, 1, 0),
            ("staying in the chase is one chase",
             [loaded, bot(5, 0, "ChasingState"), bot(6, 0, "ChasingState"), bot(9, 0, "IdleState")], 100.0, 0, 0, 1,
             1),
            ("two nextbots chase apart",
             [loaded, bot(5, 0, "ChasingState"), bot(6, 1, "ChasingState"), bot(7, 1, "IdleState"), dict(hit, t=8),
              bot(9, 0, "IdleState")], 100.0, 0, 1, 2, 1),
            ("a chase open at the round's end is neither", [loaded, bot(5, 0, "ChasingState")], 100.0, 0, 0, 1, 0),
            ("a chase ended by the death is no escape",
             [loaded, bot(5, 0, "ChasingState"), {"t": 12.0, "type": "player_died"}, bot(12, 0, "IdleState")], 10.0,
             1, 0, 1, 0),
        ]
        for name, events, *expected in cases:
            with self.subTest(name):
                self.assertEqual(list(self.read(events)), expected)


class Survival(unittest.TestCase):
    @staticmethod
    def rows(pairs):
        return [{"survived_seconds": t, "died": d, "strikes": 0, "chases": 0, "escapes": 0} for t, d in pairs]

    def test_censored_rounds_leave_the_risk_set_without_dying(self):
        # Deaths at 10 and 30, one censored at 20: 1 - 1/4, then 1 alive of 2 at risk at 30.
        steps = balance_report.kaplan_meier(self.rows([(10, 1), (20, 0), (30, 1), (40, 0)]))
        self.assertEqual(steps, [(0.0, 1.0), (10, 0.75), (30, 0.375)])

    def test_quartiles(self):
        stats = balance_report.summarise(self.rows([(10, 1), (20, 1), (30, 1), (40, 1)]))
        self.assertEqual((stats["q1"], stats["median"], stats["q3"]), (10, 20, 30))
        lived = balance_report.summarise(self.rows([(10, 1), (60, 0), (60, 0), (60, 0)]))
        self.assertEqual((lived["q1"], lived["median"]), (10, None))

    def test_rates(self):
        rows = self.rows([(10, 1), (60, 0)])
        rows[0].update(strikes=3, chases=2, escapes=1)
        rows[1].update(strikes=1, chases=2, escapes=2)
        stats = balance_report.summarise(rows)
        # The survivor's strike is no part of what the death took.
        self.assertEqual((stats["strikes_per_death"], stats["escapes_per_chase"]), (3.0, 0.75))
        self.assertIsNone(balance_report.summarise(self.rows([(60, 0)]))["strikes_per_death"])

    def test_a_replayed_round_keeps_its_last_row_and_bad_lines_are_counted(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "rows.csv")
            with open(path, "w") as fh:
                fh.write("Map3,0,idle,1,10.000,1,2,1,0\nMap3,0,idle,1,20.000,0,0,1,1\nnot,a,row\n")
            rows, bad = balance_report.read_rows(path)
            self.assertEqual([r["survived_seconds"] for r in rows], [20.0])
            self.assertEqual(bad, 1)


    def test_monsters_are_named_from_the_roster_and_a_broken_roster_leaves_the_numbers(self):
        with tempfile.TemporaryDirectory() as folder:
            good, broken = os.path.join(folder, "bots.json"), os.path.join(folder, "broken.json")
            with open(good, "w") as fh:
                json.dump([{"botName": "Meo"}, {"botName": "Zarvik"}], fh)
            with open(broken, "w") as fh:
                fh.write("[{")
            self.assertEqual(balance_report.read_monster_names(good), {"0": "Meo", "1": "Zarvik"})
            self.assertEqual(balance_report.read_monster_names(broken), {})
            balance_report.MONSTER_NAMES.update({"1": "Zarvik"})
            try:
                self.assertEqual([balance_report.shown("monster", "1"), balance_report.shown("monster", "5"),
                                  balance_report.shown("level", "1")], ["1 Zarvik", "5", "1"])
            finally:
                balance_report.MONSTER_NAMES.clear()

@unittest.skipUnless(os.environ.get("FACECHASE_BINARY") and shutil.which("parallel"), "no binary or GNU parallel")
class TinySweep(unittest.TestCase):
    def sweep(self, out, *extra):
        return subprocess.run(
            [os.path.join(ROOT, "scripts", "balance"), "--rounds", "2", "--seconds", "5", "--levels", "Map3",
             "--monsters", "1", "--autopilots", "flee", "--jobs", "2", "--binary", os.environ["FACECHASE_BINARY"],
             "--out", out, *extra], capture_output=True, text=True)

    def test_writes_rounds_and_report_and_resumes(self):
        with tempfile.TemporaryDirectory() as out:
            done = self.sweep(out)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(out, "rounds.csv"), newline="") as fh:
                rows = list(csv.DictReader(fh))
            self.assertEqual(list(rows[0].keys()), balance_round.COLUMNS)
            self.assertEqual(sorted((r["level"], r["monster"], r["autopilot"], r["seed"]) for r in rows),
                             [("Map3", "1", "flee", "1"), ("Map3", "1", "flee", "2")])
            for r in rows:
                self.assertLessEqual(float(r["survived_seconds"]), 5.0)
            with open(os.path.join(out, "report.html")) as fh:
                page = fh.read()
            for picture in ("survival_by_level.png", "survival_by_monster.png", "rates.png"):
                self.assertIn(picture, page)
                self.assertGreater(os.path.getsize(os.path.join(out, picture)), 0)
            # Again over the same folder: nothing is played twice, the rows stay.
            again = self.sweep(out)
            self.assertEqual(again.returncode, 0, again.stderr)
            with open(os.path.join(out, "rows.csv")) as fh:
                self.assertEqual(len(fh.readlines()), 2)
            # Another grid in the same folder is refused rather than mixed in.
            other = self.sweep(out, "--seconds", "6")
            self.assertEqual(other.returncode, 2)

    def test_an_ssh_login_file_runs_the_rounds_on_its_hosts(self):
        # ":" is this machine, reached without ssh; other lines would be [jobs/]user@host.
        with tempfile.TemporaryDirectory() as out:
            logins = os.path.join(out, "hosts")
            with open(logins, "w") as fh:
                fh.write("2/:\n")
            done = self.sweep(os.path.join(out, "s"), "--sshloginfile", logins)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(out, "s", "joblog.txt")) as fh:
                hosts = [line.split("\t")[1] for line in fh.readlines()[1:]]
            self.assertEqual(hosts, [":", ":"])

    @unittest.skipUnless(os.path.exists("/usr/sbin/sshd") and shutil.which("ssh") and shutil.which("ssh-keygen"),
                         "no OpenSSH server or client (scripts/setup --tests installs them)")
    def test_the_rounds_run_over_ssh_on_localhost(self):
        # A private sshd on a loopback port, with its own host key and one authorised key: the
        # rounds travel over real ssh, as they would to another host.
        with tempfile.TemporaryDirectory() as folder:
            for name in ("host_key", "user_key"):
                subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(folder, name)],
                               check=True)
            shutil.copy(os.path.join(folder, "user_key.pub"), os.path.join(folder, "authorized_keys"))
            with socket.socket() as probe:
                probe.bind(("127.0.0.1", 0))
                port = probe.getsockname()[1]
            config = os.path.join(folder, "sshd_config")
            with open(config, "w") as fh:
                fh.write(f"Port {port}\nListenAddress 127.0.0.1\nHostKey {folder}/host_key\n"
                         f"AuthorizedKeysFile {folder}/authorized_keys\nPidFile {folder}/sshd.pid\n"
                         "PasswordAuthentication no\nKbdInteractiveAuthentication no\nStrictModes no\nUsePAM no\n")
            if os.geteuid() == 0:
                os.makedirs("/run/sshd", exist_ok=True)  # sshd's privilege separation folder
            server = subprocess.Popen(["/usr/sbin/sshd", "-D", "-f", config, "-E", os.path.join(folder, "sshd.log")])
            try:
                for _ in range(100):
                    with socket.socket() as c:
                        if c.connect_ex(("127.0.0.1", port)) == 0:
                            break
                    if server.poll() is not None:
                        break
                    time.sleep(0.05)
                else:
                    self.skipTest("sshd did not listen")
                if server.poll() is not None:
                    self.skipTest("sshd could not start here")
                login = (f"ssh -p {port} -i {folder}/user_key -o StrictHostKeyChecking=no "
                         f"-o UserKnownHostsFile=/dev/null -o BatchMode=yes -o LogLevel=ERROR "
                         f"{pwd.getpwuid(os.geteuid()).pw_name}@127.0.0.1")
                logins = os.path.join(folder, "hosts")
                with open(logins, "w") as fh:
                    fh.write(f"2/{login}\n")
                out = os.path.join(folder, "s")
                done = self.sweep(out, "--sshloginfile", logins)
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(os.path.join(out, "joblog.txt")) as fh:
                    hosts = [line.split("\t")[1] for line in fh.readlines()[1:]]
                self.assertEqual(hosts, [login, login])
                with open(os.path.join(out, "rounds.csv"), newline="") as fh:
                    self.assertEqual(sorted(r["seed"] for r in csv.DictReader(fh)), ["1", "2"])
                with open(os.path.join(folder, "sshd.log")) as fh:
                    self.assertIn("Accepted publickey", fh.read())
            finally:
                server.terminate()
                server.wait(timeout=10)

    def test_a_failing_round_fails_the_sweep(self):
        with tempfile.TemporaryDirectory() as out:
            broken = os.path.join(out, "broken")
            with open(broken, "w") as fh:
                fh.write("#!/bin/sh\nexit 3\n")
            os.chmod(broken, 0o755)
            done = subprocess.run(
                [os.path.join(ROOT, "scripts", "balance"), "--rounds", "1", "--seconds", "5", "--levels", "Map3",
                 "--monsters", "0", "--autopilots", "idle", "--binary", broken, "--out", os.path.join(out, "s")],
                capture_output=True, text=True)
            self.assertEqual(done.returncode, 1)
            self.assertIn("failed", done.stderr)
            with open(os.path.join(out, "s", "report.html")) as fh:
                self.assertIn("Incomplete", fh.read())


if __name__ == "__main__":
    unittest.main()
