#!/usr/bin/env python3
"""Lentor against the programs a user could take instead, on the example job (two pages, the
common size) and on one 1,000-page print job of dense Czech text, and Lentor alone on larger
jobs: the same job ten times over, 50 MB on one line, and 1 M and 2 M box-drawing codes on one
line; then the cost per invoice of a batch of one-page invoices through Posmik's steps.

For each program: the median wall time of several runs, the ratio to Lentor, the peak
resident memory and the size of the PDF, and whether the PDF keeps its fonts embedded and
its text extractable; for the larger jobs their time and memory against the 1,000-page job;
and Lentor and texttopdf held to one processor (taskset), their median processor time (user
and system) and its ratio. On the example job, Lentor and texttopdf in turns: the median wall
and processor times of the whole process and their ratios. The batch: for each invoice the
PDF-info XML that Posmik writes, Lentor on the invoice's job with "-x", then a stand-in
sendmail that only reads the PDF; its wall and processor time per invoice.

With --compare OTHER the two Lentor builds print the same jobs (and the example job and the
batch) in turns: their median times and peaks side by side, and whether their PDFs are the same
bytes apart from the dates, or else show the same (the same text by pdftotext, the same fonts by
pdffonts, the same pixels by pdftoppm of the first 30 pages and the last) at most 10% larger,
and pass qpdf --check.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PAGES = 1000
REPEATS = 10
ONE_LINE_BYTES = 50 * 1000 * 1000
LINES = 60
WIDTH = 78
WORDS = ("Příliš", "žluťoučký", "kůň", "úpěl", "ďábelské", "ódy", "faktura", "částka",
         "DPH", "ČŘŠŽŤĎŇĚŮ", "odběratel", "splatnost", "12345,67", "Kč")
BOLD = "\x02"
ELITE = "\x01"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE = os.path.join(ROOT, "examples", "priklad.txt")
# Goals: how many times faster than each peer Lentor is to be on the 1,000-page job; at most
# how many times the time and the peak memory of that job the job ten times over takes; the
# peak memory of the one-line job at most.
GOALS = {"texttopdf": 3, "enscript | ps2pdf": 15}
GOAL_ONE_CORE = 3
GOAL_TIMES_TEN = 10.5
GOAL_MEMORY_TEN = 1.25
GOAL_ONE_LINE_MIB = 200
# How many times faster than texttopdf Lentor is to be on the example job, whole process.
GOAL_SMALL = 2
# Invoices in the batch, and the bytes that stand for font marks in the example (left out of
# texttopdf's text).
BATCH = 100
MARK_BYTES = re.compile(rb"[\x01\x02\x04\x05\x11\x13\x17]")
# Box-drawing codes on one line: the two lengths timed.
MARKS = (1000000, 2000000)
# --compare: the pages whose pixels are compared (the first ones and the last), their resolution,
# and how many times the other build's PDF size this build's may be.
PIXEL_PAGES = 30
PIXELS_DPI = 72
MAX_GROWTH = 1.10
# The dates of a PDF (information dictionary, XMP), which differ between any two runs.
DATES = re.compile(rb"\(D:\d{14}[^)]*\)|\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ?")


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


def one_line():
    """The words of the job, blank-separated, on one line of ONE_LINE_BYTES bytes."""
    words = " ".join(WORDS).encode("cp852") + b" "
    return (words * (ONE_LINE_BYTES // len(words) + 1))[:ONE_LINE_BYTES] + b"\n"


def write_jobs(folder):
    """Writes the print job in code page 852 (with marks), the same text in UTF-8 and Latin-2,
    the 852 job ten times over and the one-line job."""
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
    with open(paths["job852.txt"], "rb") as job:
        once = job.read()
    for name, data in (("job852-10x.txt", b"\f".join([once] * REPEATS)), ("job852-line.txt", one_line())):
        paths[name] = os.path.join(folder, name)
        with open(paths[name], "wb") as out:
            out.write(data)
    paths["example"] = EXAMPLE
    with open(EXAMPLE, "rb") as job:
        example = job.read()
    paths["example-utf8.txt"] = os.path.join(folder, "example-utf8.txt")
    with open(paths["example-utf8.txt"], "wb") as out:
        out.write(MARK_BYTES.sub(b"", example).decode("cp852").encode("utf-8"))
    paths["invoice"] = os.path.join(folder, "invoice.txt")
    with open(paths["invoice"], "wb") as out:
        out.write(example.split(b"\f")[0])
    return paths


def run_measured(commands, stdin_path=None, stdout_path=None, one_core=False):
    """Runs the commands as one pipeline; gives wall seconds, the summed peak RSS in KiB and
    the summed processor seconds (user and system). With one_core each command may run on one
    processor only, the first this process may use.

    Each command's peak comes from GNU time, which starts it from its own small process: a
    child forked from this Python process would carry Python's resident size as its peak. The
    processor seconds are those the kernel gives for that process and the command it waited
    for (wait4), in microseconds rather than GNU time's hundredths.
    """
    pinned = ["taskset", "-c", str(min(os.sched_getaffinity(0)))] if one_core else []
    start = time.monotonic()
    processes = []
    previous = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    with tempfile.TemporaryDirectory(prefix="lentor-bench-rss-") as rss_folder:
        for i, command in enumerate(commands):
            last = i == len(commands) - 1
            out = open(stdout_path, "wb") if last and stdout_path else (subprocess.DEVNULL if last else subprocess.PIPE)
            rss_path = os.path.join(rss_folder, str(i))
            process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_path, *pinned, *command],
                                       stdin=previous, stdout=out, stderr=subprocess.PIPE)
            if previous not in (None, subprocess.DEVNULL):
                previous.close()
            previous = process.stdout
            processes.append((process, out, command, rss_path))
        peak = 0
        cpu = 0.0
        for process, out, command, rss_path in processes:
            errors = process.stderr.read().decode(errors="replace")
            process.stderr.close()
            _, status, usage = os.wait4(process.pid, 0)
            process.returncode = os.waitstatus_to_exitcode(status)
            if out not in (subprocess.DEVNULL, subprocess.PIPE):
                out.close()
            if process.returncode != 0:
                sys.exit(f"{command[0]} failed ({process.returncode}): {errors}")
            with open(rss_path) as rss:
                peak += int(rss.read().split()[-1])
            cpu += usage.ru_utime + usage.ru_stime
    return time.monotonic() - start, peak, cpu


def pdf_checks(pdf):
    fonts = subprocess.run(["pdffonts", pdf], capture_output=True, text=True).stdout.splitlines()[2:]
    embedded = bool(fonts) and all(row.split()[-5] == "yes" for row in fonts)
    text = subprocess.run(["pdftotext", "-l", "1", pdf, "-"], capture_output=True, text=True).stdout
    extractable = "Příliš žluťoučký kůň" in text
    return embedded, extractable


def lentor_run(lentor, job_path, work, one_core=False):
    """Lentor prints a copy of the job (it deletes the job it prints) into work/lentor.PDF."""
    job = os.path.join(work, "lentor.txt")
    shutil.copyfile(job_path, job)
    seconds, peak, cpu = run_measured([[lentor, job, "PDF", "L", "-P"]], one_core=one_core)
    return seconds, peak, os.path.join(work, "lentor.PDF"), cpu


def texttopdf_run(paths, work, one_core=False, text="job-utf8.txt"):
    pdf = os.path.join(work, "texttopdf.pdf")
    os.environ.update(CHARSET="utf-8", CONTENT_TYPE="text/plain")
    seconds, peak, cpu = run_measured([["/usr/lib/cups/filter/texttopdf", "1", "bench", "job", "1", "",
                                        paths[text]]], stdout_path=pdf, one_core=one_core)
    return seconds, peak, pdf, cpu


def enscript_run(paths, work):
    pdf = os.path.join(work, "enscript.pdf")
    seconds, peak, cpu = run_measured([["enscript", "-q", "-B", "-X", "latin2", "-o", "-", paths["job-latin2.txt"]],
                                       ["ps2pdf", "-", pdf]])
    return seconds, peak, pdf, cpu


def measured(run, runs):
    """The median seconds, the largest peak (KiB) and the last PDF of several runs."""
    times, peaks = [], []
    for _ in range(runs):
        seconds, peak, pdf, _ = run()
        times.append(seconds)
        peaks.append(peak)
    return statistics.median(times), max(peaks), pdf


def in_turns(runs, **programs):
    """Each program (a name and a run) once a round, runs rounds: their median processor and
    wall seconds."""
    cpu = {name: [] for name in programs}
    wall = {name: [] for name in programs}
    for _ in range(runs):
        for name, run in programs.items():
            seconds, _, _, processor = run()
            cpu[name].append(processor)
            wall[name].append(seconds)
    return {name: (statistics.median(cpu[name]), statistics.median(wall[name])) for name in cpu}


def one_core(lentor, paths, work, runs):
    """Lentor and texttopdf held to one processor, in turns: their median processor and wall
    seconds."""
    return in_turns(runs, Lentor=lambda: lentor_run(lentor, paths["job852.txt"], work, one_core=True),
                    texttopdf=lambda: texttopdf_run(paths, work, one_core=True))


def small_job(lentor, paths, work, runs):
    """Lentor and texttopdf on the example job in turns, whole process: prints their median
    wall and processor times and the ratios."""
    held = in_turns(runs, Lentor=lambda: lentor_run(lentor, paths["example"], work),
                    texttopdf=lambda: texttopdf_run(paths, work, text="example-utf8.txt"))
    print(f"examples/priklad.txt (2 pages), whole process, {runs} runs each in turns")
    for name, (cpu, wall) in held.items():
        print(f"{name:<24}{wall:>10.3f} s wall{cpu:>10.3f} s processor")
    print(f"texttopdf takes {held['texttopdf'][1] / held['Lentor'][1]:.1f}x Lentor's wall time (goal at least "
          f"{GOAL_SMALL}x) and {held['texttopdf'][0] / held['Lentor'][0]:.1f}x its processor time")


def batch(lentor, paths, work):
    """Posmik's steps for BATCH one-page invoices: the PDF-info XML naming the invoice's PDF,
    Lentor on its job with "-x", a stand-in sendmail that reads the PDF. Gives the wall and
    processor seconds per invoice and the last PDF."""
    folder = os.path.join(work, "batch")
    os.makedirs(folder, exist_ok=True)
    xml = os.path.join(folder, "InfoPDF.XML")
    start = time.monotonic()
    cpu = 0.0
    for number in range(1, BATCH + 1):
        job = os.path.join(folder, f"FA{number:04}.txt")
        pdf = os.path.join(folder, f"FA{number:04}.pdf")
        shutil.copyfile(paths["invoice"], job)
        with open(xml, "wb") as out:
            out.write(f'<?xml version="1.0" encoding="windows-1250"?>\n<PDF><soubor>FA{number:04}.pdf</soubor>'
                      f"<adresar>{folder}</adresar></PDF>\n".encode("cp1250"))
        cpu += run_measured([[lentor, job, "PDF", "L", "-x", xml]])[2]
        cpu += run_measured([["sh", "-c", "cat > /dev/null"]], stdin_path=pdf)[2]
        last = os.path.join(work, "batch.PDF")
        os.replace(pdf, last)
    return (time.monotonic() - start) / BATCH, cpu / BATCH, last


def print_batch(lentor, paths, work):
    wall, cpu, _ = batch(lentor, paths, work)
    print(f"batch of {BATCH} one-page invoices through Posmik's steps (Lentor with -x, a stand-in sendmail): "
          f"{wall * 1000:.1f} ms wall, {cpu * 1000:.1f} ms processor per invoice (goal: falling with Lentor's "
          "start-up, see --compare)")


def machine():
    load = " ".join(f"{value:.2f}" for value in os.getloadavg())
    return f"{os.cpu_count()} cores, load average {load}"


def benchmark(lentor, paths, work, runs):
    jobs = (("Lentor", paths["job852.txt"]),
            (f"Lentor {PAGES * REPEATS} pages", paths["job852-10x.txt"]),
            (f"Lentor 1 line {ONE_LINE_BYTES // 1000000} MB", paths["job852-line.txt"]))
    results = []
    for name, job in jobs:
        seconds, peak, pdf = measured(lambda job=job: lentor_run(lentor, job, work), runs)
        results.append((name, seconds, peak, os.path.getsize(pdf), *pdf_checks(pdf)))
    for name, run in (("texttopdf", lambda: texttopdf_run(paths, work)),
                      ("enscript | ps2pdf", lambda: enscript_run(paths, work))):
        seconds, peak, pdf = measured(run, runs)
        results.append((name, seconds, peak, os.path.getsize(pdf), *pdf_checks(pdf)))

    lentor_time, lentor_peak = results[0][1], results[0][2]
    print(f"{PAGES} pages of {LINES} lines x {WIDTH} characters, {runs} runs each")
    print(f"{'program':<24}{'median s':>10}{'x Lentor':>10}{'peak MiB':>10}{'x Lentor':>10}{'PDF KiB':>10}"
          "  fonts embedded, text extractable")
    for name, seconds, peak, size, embedded, extractable in results:
        print(f"{name:<24}{seconds:>10.2f}{seconds / lentor_time:>10.1f}{peak / 1024:>10.1f}"
              f"{peak / lentor_peak:>10.2f}{size / 1024:>10.0f}"
              f"  {'yes' if embedded else 'no'}, {'yes' if extractable else 'no'}")
    for name, seconds, *_ in results[3:]:
        print(f"{name} takes {seconds / lentor_time:.1f}x Lentor's time (goal at least {GOALS[name]}x)")
    ten_time, ten_peak = results[1][1], results[1][2]
    print(f"{PAGES * REPEATS} pages take {ten_time / lentor_time:.1f}x the time of {PAGES} (goal at most "
          f"{GOAL_TIMES_TEN}x) and {ten_peak / lentor_peak:.2f}x its peak memory (goal at most {GOAL_MEMORY_TEN}x)")
    print(f"{ONE_LINE_BYTES // 1000000} MB on one line: peak {results[2][2] / 1024:.0f} MiB (goal at most "
          f"{GOAL_ONE_LINE_MIB} MiB)")
    held = one_core(lentor, paths, work, runs)
    print(f"held to one processor, {PAGES} pages: Lentor {held['Lentor'][0]:.2f} s processor time "
          f"({held['Lentor'][1]:.2f} s wall), texttopdf {held['texttopdf'][0]:.2f} s ({held['texttopdf'][1]:.2f} s wall)")
    print(f"texttopdf takes {held['texttopdf'][0] / held['Lentor'][0]:.1f}x Lentor's processor time on one processor "
          f"(goal at least {GOAL_ONE_CORE}x); with Lentor's threads {results[3][1] / lentor_time:.1f}x its wall "
          f"time (goal at least {GOALS['texttopdf']}x)")


def long_marks(lentor, work, runs):
    """Lentor on one line of 1 M and of 2 M box-drawing codes (the horizontal line, byte 0xC4 of
    code page 852): their median times and the ratio, about 2 while the time grows with the
    line's bytes."""
    times = []
    for count in MARKS:
        job = os.path.join(work, f"marks-{count}.txt")
        with open(job, "wb") as out:
            out.write(b"\xc4" * count + b"\n")
        times.append(measured(lambda job=job: lentor_run(lentor, job, work), runs)[0])
    print(f"1 line of {MARKS[0] // 1000000} M / {MARKS[1] // 1000000} M box-drawing codes: {times[0]:.2f} s / "
          f"{times[1]:.2f} s, {times[1] / times[0]:.1f}x (about 2x expected)")


def same_but_dates(first, second):
    with open(first, "rb") as a, open(second, "rb") as b:
        return DATES.sub(b"()", a.read()) == DATES.sub(b"()", b.read())


def pixels(pdf, folder, ranges):
    """The page images pdftoppm renders of the ranges of pages (first and last, from 1), each
    as its bytes."""
    images = []
    for first, last in ranges:
        subprocess.run(["pdftoppm", "-r", str(PIXELS_DPI), "-f", str(first), "-l", str(last), pdf,
                        os.path.join(folder, "page")], check=True)
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as image:
                images.append(image.read())
            os.remove(os.path.join(folder, name))
    return images


def same_drawing(first, second):
    """Whether the second PDF shows what the first does: the same text (pdftotext), the same
    fonts (pdffonts) and the same pixels (pdftoppm) of the first PIXEL_PAGES pages and the
    last."""
    def fonts(pdf):
        return subprocess.run(["pdffonts", pdf], capture_output=True, check=True).stdout

    def text(pdf):
        return subprocess.run(["pdftotext", pdf, "-"], capture_output=True, check=True).stdout

    if fonts(first) != fonts(second) or text(first) != text(second):
        return False
    count = int(re.search(r"^Pages:\s+(\d+)", subprocess.run(["pdfinfo", first], capture_output=True, text=True,
                                                             check=True).stdout, re.M).group(1))
    ranges = [(1, min(count, PIXEL_PAGES))] + ([(count, count)] if count > PIXEL_PAGES else [])
    with tempfile.TemporaryDirectory(prefix="lentor-bench-pixels-") as folder:
        return pixels(first, folder, ranges) == pixels(second, folder, ranges)


def agreement(first, second):
    """How the second PDF agrees with the first: "same bytes" apart from the dates, "same
    drawing" (same_drawing) at most MAX_GROWTH times the first's size, or "NOT the same"."""
    if same_but_dates(first, second):
        return "same bytes"
    growth = os.path.getsize(second) / os.path.getsize(first)
    if same_drawing(first, second) and growth <= MAX_GROWTH:
        return f"same drawing, {growth:.3f}x size"
    return f"NOT the same ({growth:.3f}x size)"


def qpdf_ok(pdf):
    return subprocess.run(["qpdf", "--check", pdf], capture_output=True).returncode == 0


def compare(lentor, other, paths, work, runs):
    """Both builds print each job in turns; prints their medians and peaks and whether the PDFs
    agree; gives whether all PDFs agree and pass qpdf --check."""
    all_same = True
    print(f"{'job':<22}{'other s':>10}{'this s':>10}{'other MiB':>11}{'this MiB':>10}  PDF against other's, qpdf --check")
    for name in ("job852.txt", "job852-10x.txt", "job852-line.txt", "example"):
        pdfs = {}
        timings = {lentor: ([], []), other: ([], [])}
        for _ in range(runs):
            for build in (other, lentor):
                seconds, peak, pdf, _ = lentor_run(build, paths[name], work)
                timings[build][0].append(seconds)
                timings[build][1].append(peak)
                pdfs[build] = os.path.join(work, "other.PDF" if build == other else "this.PDF")
                os.replace(pdf, pdfs[build])
        same = agreement(pdfs[other], pdfs[lentor])
        checked = qpdf_ok(pdfs[lentor])
        all_same = all_same and not same.startswith("NOT") and checked
        print(f"{name:<22}{statistics.median(timings[other][0]):>10.2f}{statistics.median(timings[lentor][0]):>10.2f}"
              f"{max(timings[other][1]) / 1024:>11.1f}{max(timings[lentor][1]) / 1024:>10.1f}"
              f"  {same}, {'passes' if checked else 'FAILS'}")
    costs = {lentor: [], other: []}
    for _ in range(runs):
        for build in (other, lentor):
            wall, cpu, pdf = batch(build, paths, work)
            costs[build].append((wall, cpu))
            pdfs[build] = os.path.join(work, "other.PDF" if build == other else "this.PDF")
            os.replace(pdf, pdfs[build])
    same = agreement(pdfs[other], pdfs[lentor])
    checked = qpdf_ok(pdfs[lentor])
    all_same = all_same and not same.startswith("NOT") and checked
    per_invoice = {build: [statistics.median(cost[i] for cost in costs[build]) * 1000 for i in (0, 1)]
                   for build in costs}
    print(f"batch of {BATCH} invoices, per invoice: other {per_invoice[other][0]:.1f} ms wall, "
          f"{per_invoice[other][1]:.1f} ms processor; this {per_invoice[lentor][0]:.1f} ms wall, "
          f"{per_invoice[lentor][1]:.1f} ms processor; PDF {same}, qpdf --check "
          f"{'passes' if checked else 'FAILS'}")
    return all_same


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("lentor", help="the Lentor executable (a release build)")
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (default 5)")
    parser.add_argument("--compare", metavar="OTHER", help="another Lentor executable to compare with")
    options = parser.parse_args()

    print(machine())
    with tempfile.TemporaryDirectory(prefix="lentor-bench-") as work:
        paths = write_jobs(work)
        if options.compare:
            same = compare(os.path.abspath(options.lentor), os.path.abspath(options.compare), paths, work,
                           options.runs)
        else:
            small_job(options.lentor, paths, work, 3 * options.runs)
            benchmark(options.lentor, paths, work, options.runs)
            long_marks(options.lentor, work, options.runs)
            print_batch(options.lentor, paths, work)
    print(machine())
    if options.compare and not same:
        sys.exit("the PDFs differ, grew by more than 10% or fail qpdf --check")


if __name__ == "__main__":
    main()
