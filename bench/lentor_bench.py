#!/usr/bin/env python3
"""Lentor against the programs a user could take instead, on one 1,000-page print job.

For each program: the median wall time of several runs, the ratio to Lentor, the peak
resident memory and the size of the PDF, and whether the PDF keeps its fonts embedded and
its text extractable.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PAGES = 1000
LINES = 60
WIDTH = 78
WORDS = ("Příliš", "žluťoučký", "kůň", "úpěl", "ďábelské", "ódy", "faktura", "částka",
         "DPH", "ČŘŠŽŤĎŇĚŮ", "odběratel", "splatnost", "12345,67", "Kč")
BOLD = "\x02"
ELITE = "\x01"


def job_lines():
    """The job's text: 60 lines of 78 characters a page, a few marks, form feeds between pages."""
    count = 0
    for page in range(PAGES):
        lines = []
        for line in range(LINES):
            words = []
            length = 0
            index = page * 7 + line * 3
            while True:
                word = WORDS[index % len(WORDS)]
                index += 1
                if length + len(word) + 1 > WIDTH:
                    break
                words.append(word)
                length += len(word) + 1
            text = " ".join(words).ljust(WIDTH)[:WIDTH]
            count += 1
            lines.append(text)
        yield page, lines


def marked(page, number, text):
    if number == 0:
        return BOLD + text + BOLD
    if number == 30 and page % 10 == 0:
        return ELITE + text + ELITE
    return text


def write_jobs(folder):
    """Writes the print job in code page 852 (with marks) and the same text in UTF-8 and Latin-2."""
    plain = []
    with_marks = []
    for page, lines in job_lines():
        plain.append("\n".join(lines))
        with_marks.append("\n".join(marked(page, n, t) for n, t in enumerate(lines)))
    paths = {}
    for name, text, encoding in (("job852.txt", "\n\f".join(with_marks) + "\n", "cp852"),
                                 ("job-utf8.txt", "\n\f".join(plain) + "\n", "utf-8"),
                                 ("job-latin2.txt", "\n\f".join(plain) + "\n", "iso8859_2")):
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(text.encode(encoding))
        paths[name] = path
    return paths


def run_measured(commands, stdin_path=None, stdout_path=None):
    """Runs the commands as one pipeline; gives wall seconds and the summed peak RSS in KiB.

    Each command's peak comes from GNU time, which starts it from its own small process: a
    child forked from this Python process would carry Python's resident size as its peak.
    """
    start = time.monotonic()
    processes = []
    previous = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    with tempfile.TemporaryDirectory(prefix="lentor-bench-rss-") as rss_folder:
        for i, command in enumerate(commands):
            last = i == len(commands) - 1
            out = open(stdout_path, "wb") if last and stdout_path else (subprocess.DEVNULL if last else subprocess.PIPE)
            rss_path = os.path.join(rss_folder, str(i))
            process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_path, *command],
                                       stdin=previous, stdout=out, stderr=subprocess.PIPE)
            if previous not in (None, subprocess.DEVNULL):
                previous.close()
            previous = process.stdout
            processes.append((process, out, command, rss_path))
        peak = 0
        for process, out, command, rss_path in processes:
            errors = process.stderr.read().decode(errors="replace")
            process.stderr.close()
            process.wait()
            if out not in (subprocess.DEVNULL, subprocess.PIPE):
                out.close()
            if process.returncode != 0:
                sys.exit(f"{command[0]} failed ({process.returncode}): {errors}")
            with open(rss_path) as rss:
                peak += int(rss.read().split()[-1])
    return time.monotonic() - start, peak


def pdf_checks(pdf):
    fonts = subprocess.run(["pdffonts", pdf], capture_output=True, text=True).stdout.splitlines()[2:]
    embedded = bool(fonts) and all(row.split()[-5] == "yes" for row in fonts)
    text = subprocess.run(["pdftotext", "-l", "1", pdf, "-"], capture_output=True, text=True).stdout
    extractable = "Příliš žluťoučký kůň" in text
    return embedded, extractable


def lentor_run(lentor, paths, work):
    job = os.path.join(work, "lentor.txt")
    shutil.copyfile(paths["job852.txt"], job)
    seconds, peak = run_measured([[lentor, job, "PDF", "L", "-P"]])
    return seconds, peak, os.path.join(work, "lentor.PDF")


def texttopdf_run(paths, work):
    pdf = os.path.join(work, "texttopdf.pdf")
    os.environ.update(CHARSET="utf-8", CONTENT_TYPE="text/plain")
    seconds, peak = run_measured([["/usr/lib/cups/filter/texttopdf", "1", "bench", "job", "1", "",
                                   paths["job-utf8.txt"]]], stdout_path=pdf)
    return seconds, peak, pdf


def enscript_run(paths, work):
    pdf = os.path.join(work, "enscript.pdf")
    seconds, peak = run_measured([["enscript", "-q", "-B", "-X", "latin2", "-o", "-", paths["job-latin2.txt"]],
                                  ["ps2pdf", "-", pdf]])
    return seconds, peak, pdf


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("lentor", help="the Lentor executable (a release build)")
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (default 5)")
    options = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="lentor-bench-") as work:
        paths = write_jobs(work)
        programs = (("Lentor", lambda: lentor_run(options.lentor, paths, work)),
                    ("texttopdf", lambda: texttopdf_run(paths, work)),
                    ("enscript | ps2pdf", lambda: enscript_run(paths, work)))
        results = []
        for name, run in programs:
            times, peaks = [], []
            for _ in range(options.runs):
                seconds, peak, pdf = run()
                times.append(seconds)
                peaks.append(peak)
            embedded, extractable = pdf_checks(pdf)
            results.append((name, statistics.median(times), max(peaks), os.path.getsize(pdf), embedded, extractable))

        lentor_time = results[0][1]
        print(f"{PAGES} pages of {LINES} lines x {WIDTH} characters, {options.runs} runs each")
        print(f"{'program':<20}{'median s':>10}{'x Lentor':>10}{'peak MiB':>10}{'PDF KiB':>10}  fonts embedded, text extractable")
        for name, seconds, peak, size, embedded, extractable in results:
            print(f"{name:<20}{seconds:>10.2f}{seconds / lentor_time:>10.1f}{peak / 1024:>10.1f}{size / 1024:>10.0f}"
                  f"  {'yes' if embedded else 'no'}, {'yes' if extractable else 'no'}")


if __name__ == "__main__":
    main()
