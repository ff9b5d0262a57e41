// Benchmark of tvneacd, in one run:
//  1. 64 MiB of project-like input (card streams with 32-bit BMP pictures: photos,
//     flat colour, gradients, plus component records with Windows-1251 text);
//  2. packing and expanding it through cdCompress/cdDecompress (file to file, as the
//     program uses them) against zlib's own compress2(level 5)/uncompress on the same
//     1 MiB chunks in memory; medians of several runs, throughputs and their ratio;
//  3. the peak memory of each export above the process baseline, for inputs of
//     1 MiB, 64 MiB and 256 MiB, each measured in a fresh child process
//     (/proc/self/clear_refs resets VmHWM to the current RSS before the call).
//
// Usage: bench_packlib [--runs N] [--dir FOLDER]      (default 5 runs, $TMPDIR or /tmp)
//        bench_packlib --make-input FILE              (writes the 64 MiB input, for profiling)
#include "BenchRatio.h"
#include "tvneacd.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kMiB = 1048576;
constexpr size_t kInputSize = 64 * kMiB;

struct Rng {
    uint64_t s;
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<uint32_t>(s >> 11);
    }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }
};

void putU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void putU16(std::string& out, uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }

uint8_t clampByte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }

enum class Picture { Photo, Flat, Gradient };

// A 32-bit BMP as a card file embeds it: file header, info header, bottom-up BGRA rows.
void appendBmp(std::string& out, int w, int h, Picture kind, Rng& rng)
{
    const uint32_t imageSize = static_cast<uint32_t>(w * h * 4);
    out += "BM";
    putU32(out, 54 + imageSize);
    putU32(out, 0);
    putU32(out, 54);
    putU32(out, 40);
    putU32(out, static_cast<uint32_t>(w));
    putU32(out, static_cast<uint32_t>(h));
    putU16(out, 1);
    putU16(out, 32);
    putU32(out, 0);
    putU32(out, imageSize);
    putU32(out, 3780);
    putU32(out, 3780);
    putU32(out, 0);
    putU32(out, 0);
    const size_t start = out.size();
    out.resize(start + imageSize);
    auto* p = reinterpret_cast<uint8_t*>(&out[start]);
    const double fx = 0.005 + (rng.next() % 100) / 4000.0, fy = 0.004 + (rng.next() % 100) / 5000.0;
    const double phase = (rng.next() % 628) / 100.0;
    // Flat colour: a few rectangles of solid colour on a solid background.
    struct Rect { int x0, y0, x1, y1; uint32_t c; };
    std::vector<Rect> rects;
    const uint32_t background = rng.next() & 0xFFFFFF;
    for (int i = 0; i < 6; ++i) {
        const int x0 = rng.range(0, w - 2), y0 = rng.range(0, h - 2);
        rects.push_back({x0, y0, rng.range(x0 + 1, w), rng.range(y0 + 1, h), rng.next() & 0xFFFFFF});
    }
    const uint32_t c1 = rng.next(), c2 = rng.next();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, p += 4) {
            switch (kind) {
            case Picture::Photo: {
                // Smooth light and shapes with sensor noise: what a scanned photo looks like.
                const double base = 110 + 60 * std::sin(x * fx + phase) * std::cos(y * fy) + 30 * std::sin((x + y) * 0.031);
                const int n = static_cast<int>(rng.next() % 13) - 6;
                p[0] = clampByte(base * 0.8 + n + 20);
                p[1] = clampByte(base + n);
                p[2] = clampByte(base * 1.1 + n - 10);
                p[3] = 0;
                break;
            }
            case Picture::Flat: {
                uint32_t c = background;
                for (const Rect& r : rects)
                    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
                        c = r.c;
                std::memcpy(p, &c, 3);
                p[3] = 0;
                break;
            }
            case Picture::Gradient: {
                const double t = static_cast<double>(x) / w;
                for (int k = 0; k < 3; ++k)
                    p[k] = clampByte(((c1 >> (8 * k)) & 0xFF) * (1 - t) + ((c2 >> (8 * k)) & 0xFF) * t);
                p[3] = 0xFF;
                break;
            }
            }
        }
    }
}

// Component records of a card stream: kind, geometry, colours, font name, cp1251 text.
void appendComponents(std::string& out, Rng& rng)
{
    static const char* fonts[] = {"Verdana", "Tahoma", "Times New Roman", "MS Sans Serif"};
    const int count = rng.range(6, 20);
    putU32(out, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        out += static_cast<char>(rng.range(1, 7));
        for (int k = 0; k < 4; ++k)
            putU32(out, static_cast<uint32_t>(rng.range(0, 900)));
        putU32(out, rng.next() & 0xFFFFFF);
        putU32(out, 0x1FFFFFFF);
        const std::string font = fonts[rng.next() % 4];
        out += static_cast<char>(font.size());
        out += font;
        std::string text;
        const int words = rng.range(1, 12);
        for (int w = 0; w < words; ++w) {
            const int len = rng.range(2, 9);
            for (int c = 0; c < len; ++c)
                text += static_cast<char>(0xE0 + rng.range(0, 31)); // Cyrillic in Windows-1251
            text += ' ';
        }
        text += "{Call} {Band} 599";
        putU32(out, static_cast<uint32_t>(text.size()));
        out += text;
    }
}

std::string makeInput(size_t size)
{
    Rng rng{0x9E3779B97F4A7C15ull};
    std::string out;
    out.reserve(size + 8 * kMiB);
    while (out.size() < size) {
        putU32(out, 1024); // card stream version
        putU32(out, 1417);
        putU32(out, 945);
        putU32(out, rng.next() & 0xFFFFFF);
        appendComponents(out, rng);
        // Background picture: a photo on most cards, flat colour on the others.
        appendBmp(out, 900, 580, rng.range(0, 2) ? Picture::Photo : Picture::Flat, rng);
        appendBmp(out, rng.range(300, 480), rng.range(200, 320), Picture::Photo, rng);
        appendBmp(out, 240, 160, Picture::Gradient, rng);      // logo with a gradient
        appendComponents(out, rng);
    }
    out.resize(size);
    return out;
}

double now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double cpuNow()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Wall time and processor time (user + system) of this single-threaded process. The
// processor time is what the work costs even when other jobs share the machine.
struct Span {
    double wall, cpu;
};
struct Stopwatch {
    double w0 = now(), c0 = cpuNow();
    Span stop() const { return {now() - w0, cpuNow() - c0}; }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool writeFile(const std::string& path, const std::string& data, int copies = 1)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = true;
    for (int i = 0; i < copies && ok; ++i)
        ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

std::string readFile(const std::string& path)
{
    std::string data;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return data;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    std::fclose(f);
    return data;
}

long statusKiB(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t len = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, len) == 0 && line[len] == ':')
            value = std::strtol(line + len + 1, nullptr, 10);
    std::fclose(f);
    return value;
}

// Child mode: one export call, peak RSS above the baseline just before it.
int peakChild(const char* which, const char* in, const char* out)
{
    char error[TVNEACD_ERROR_BUFFER_SIZE] = {};
    const long before = statusKiB("VmRSS");
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) { // reset VmHWM to VmRSS
        std::fputs("5", f);
        std::fclose(f);
    }
    const long hwmStart = statusKiB("VmHWM");
    const uint16_t ok = which[0] == 'c' ? cdCompress(in, out, error) : cdDecompress(in, out, error);
    const long hwm = statusKiB("VmHWM");
    std::printf("%ld %ld %ld %d %s\n", before, hwmStart, hwm, ok == 0xFFFF ? 1 : 0, error);
    return ok == 0xFFFF ? 0 : 1;
}

struct Peak {
    long deltaKiB = -1;
    bool ok = false;
};

Peak measurePeak(const std::string& self, const char* which, const std::string& in, const std::string& out)
{
    Peak p;
    const std::string cmd = "'" + self + "' --peak " + which + " '" + in + "' '" + out + "'";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f)
        return p;
    long before = 0, hwmStart = 0, hwm = 0;
    int ok = 0;
    if (std::fscanf(f, "%ld %ld %ld %d", &before, &hwmStart, &hwm, &ok) == 4) {
        p.deltaKiB = hwm - std::max(before, 0L);
        p.ok = ok == 1 && hwmStart <= before + 1024; // the reset worked (stdio buffers aside)
    }
    pclose(f);
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--peak") == 0)
        return peakChild(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "--make-input") == 0) // for profiling by hand
        return writeFile(argv[2], makeInput(kInputSize)) ? 0 : 1;

    int runs = 5;
    std::string base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--dir") == 0)
            base = argv[i + 1];
    }
    std::string tmpl = base + "/bench-packlib-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = buf.data();
    char selfBuf[4096];
    const ssize_t selfLen = readlink("/proc/self/exe", selfBuf, sizeof selfBuf - 1);
    const std::string self = selfLen > 0 ? std::string(selfBuf, static_cast<size_t>(selfLen)) : std::string(argv[0]);

    std::printf("tvneacd benchmark: %d runs, medians; files in %s\n", runs, dir.c_str());
    double t0 = now();
    const std::string input = makeInput(kInputSize);
    std::printf("input: %zu bytes of card streams with 32-bit BMP pictures (made in %.2f s)\n", input.size(), now() - t0);
    const std::string inPath = dir + "/project.card", conPath = dir + "/project.qslproj", outPath = dir + "/back.card";
    const std::string memPath = "/dev/shm/bench_packlib-" + std::to_string(getpid()) + ".card";
    if (!writeFile(inPath, input)) {
        std::perror("write input");
        return 1;
    }

    const size_t chunks = (input.size() + kMiB - 1) / kMiB;
    std::vector<std::vector<uint8_t>> packed(chunks);
    std::vector<uint8_t> plainOut(kMiB);
    std::vector<Span> tBareC, tBareD, tCdC, tCdD, tCdN;
    size_t bareTotal = 0;
    char error[TVNEACD_ERROR_BUFFER_SIZE] = {};
    for (int run = 0; run <= runs; ++run) { // run 0 warms up and is not counted
        // Bare codec: compress2 level 5 and uncompress on the same 1 MiB chunks, in memory.
        Stopwatch sw;
        bareTotal = 0;
        for (size_t i = 0; i < chunks; ++i) {
            const size_t n = std::min(kMiB, input.size() - i * kMiB);
            uLongf len = compressBound(n);
            packed[i].resize(len);
            if (compress2(packed[i].data(), &len, reinterpret_cast<const Bytef*>(input.data() + i * kMiB), n, 5) != Z_OK)
                return 1;
            packed[i].resize(len);
            bareTotal += len;
        }
        const Span bareC = sw.stop();
        sw = Stopwatch();
        for (size_t i = 0; i < chunks; ++i) {
            uLongf len = kMiB;
            if (uncompress(plainOut.data(), &len, packed[i].data(), packed[i].size()) != Z_OK)
                return 1;
        }
        const Span bareD = sw.stop();
        // The exports, file to file (earlier results removed outside the timing).
        unlink(conPath.c_str());
        unlink(outPath.c_str());
        sw = Stopwatch();
        if (cdCompress(inPath.c_str(), conPath.c_str(), error) != 0xFFFF) {
            std::printf("cdCompress failed: %s\n", error);
            return 1;
        }
        const Span cdC = sw.stop();
        sw = Stopwatch();
        if (cdDecompress(conPath.c_str(), outPath.c_str(), error) != 0xFFFF) {
            std::printf("cdDecompress failed: %s\n", error);
            return 1;
        }
        const Span cdD = sw.stop();
        // The same expansion into a file in memory (tmpfs): the container's work
        // without the cost of storing 64 MiB on a disk, which the in-memory
        // baseline does not pay. Devices are refused on purpose, so not /dev/null.
        sw = Stopwatch();
        if (cdDecompress(conPath.c_str(), memPath.c_str(), error) != 0xFFFF) {
            std::printf("cdDecompress into %s failed: %s\n", memPath.c_str(), error);
            return 1;
        }
        const Span cdN = sw.stop();
        unlink(memPath.c_str());
        if (run > 0) {
            tCdN.push_back(cdN);
            tBareC.push_back(bareC);
            tBareD.push_back(bareD);
            tCdC.push_back(cdC);
            tCdD.push_back(cdD);
        }
    }
    struct stat st;
    stat(conPath.c_str(), &st);
    const bool same = readFile(outPath) == input;
    const bool sizes = static_cast<size_t>(st.st_size) == 128 + 16 * chunks + bareTotal;

    // The container's own costs, measured apart: the flush to disk of cdCompress.
    std::vector<double> tSync;
    {
        const std::string container = readFile(conPath);
        for (int run = 0; run < runs; ++run) {
            const std::string copy = dir + "/sync-probe";
            writeFile(copy, container);
            const int fd = open(copy.c_str(), O_RDWR);
            const double t = now();
            fsync(fd);
            tSync.push_back(now() - t);
            close(fd);
            unlink(copy.c_str());
        }
    }

    const double mib = static_cast<double>(input.size()) / kMiB;
    auto wall = [](const std::vector<Span>& v) { std::vector<double> r; for (auto& x : v) r.push_back(x.wall); return median(r); };
    auto cpu = [](const std::vector<Span>& v) { std::vector<double> r; for (auto& x : v) r.push_back(x.cpu); return median(r); };
    // Ratios of the same run (container / bare), then their median: robust to load changes between runs.
    auto ratio = [](const std::vector<Span>& a, const std::vector<Span>& b, bool useCpu) {
        std::vector<double> r;
        for (size_t i = 0; i < a.size(); ++i)
            r.push_back(useCpu ? a[i].cpu / b[i].cpu : a[i].wall / b[i].wall);
        return median(r);
    };
    const double sy = median(tSync);
    std::printf("\ncompression ratio: %.3f (%zu -> %lld bytes, %zu blocks); container = 128 + 16 x blocks + "
                "compress2 bytes: %s; round trip identical: %s\n",
                static_cast<double>(st.st_size) / input.size(), input.size(), static_cast<long long>(st.st_size), chunks,
                sizes ? "yes" : "NO", same ? "yes" : "NO");
    std::printf("\n%-42s %9s %9s %9s %9s\n", "median of runs", "wall s", "MiB/s", "cpu s", "MiB/cpu-s");
    auto row = [&](const char* name, const std::vector<Span>& v) {
        std::printf("%-42s %9.3f %9.1f %9.3f %9.1f\n", name, wall(v), mib / wall(v), cpu(v), mib / cpu(v));
    };
    row("zlib compress2(5), 1 MiB chunks, memory", tBareC);
    row("cdCompress, file to file (incl. fsync)", tCdC);
    row("zlib uncompress, 1 MiB chunks, memory", tBareD);
    row("cdDecompress, file to file", tCdD);
    row("cdDecompress, file to memory (tmpfs)", tCdN);
    std::printf("fsync of a container of this size alone: %.3f s wall\n", sy);
    const double pw = ratio(tCdC, tBareC, false), pc = ratio(tCdC, tBareC, true);
    const double ew = ratio(tCdD, tBareD, false), ec = ratio(tCdD, tBareD, true);
    std::printf("\ncontainer / bare codec, median of per-run ratios (1.000 = same cost):\n");
    std::printf("  pack:   wall %.3f (%+.1f %%), processor time %.3f (%+.1f %%); throughput ratio %.3f\n", pw,
                (pw - 1) * 100, pc, (pc - 1) * 100, 1 / pw);
    std::printf("  expand: wall %.3f (%+.1f %%), processor time %.3f (%+.1f %%); throughput ratio %.3f\n", ew,
                (ew - 1) * 100, ec, (ec - 1) * 100, 1 / ew);
    const double nw = ratio(tCdN, tBareD, false), nc = ratio(tCdN, tBareD, true);
    std::printf("  expand into memory: wall %.3f (%+.1f %%), processor time %.3f (%+.1f %%)\n", nw, (nw - 1) * 100,
                nc, (nc - 1) * 100);
    PrintRatio("pack, wall", wall(tCdC), "zlib compress2(5) in memory", wall(tBareC), "s");
    PrintRatio("pack, processor", cpu(tCdC), "zlib compress2(5) in memory", cpu(tBareC), "s");
    PrintRatio("expand, wall", wall(tCdD), "zlib uncompress in memory", wall(tBareD), "s");
    PrintRatio("expand, processor", cpu(tCdD), "zlib uncompress in memory", cpu(tBareD), "s");
    PrintRatio("expand into memory, wall", wall(tCdN), "zlib uncompress in memory", wall(tBareD), "s");
    std::printf("  load average while measuring: %s", [] {
        static char buf[128] = "?\n";
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (!std::fgets(buf, sizeof buf, f))
                std::strcpy(buf, "?\n");
            std::fclose(f);
        }
        return buf;
    }());

    // Peak memory of each export, in a fresh process per call.
    std::printf("\npeak memory above the process baseline (VmHWM after - VmRSS before, fresh process):\n");
    std::printf("%-10s %14s %14s\n", "input", "cdCompress", "cdDecompress");
    struct SizeCase { const char* name; std::string path; };
    const std::string small = dir + "/small.card", big = dir + "/big.card";
    writeFile(small, input.substr(0, kMiB));
    writeFile(big, input, 4);
    long worst = 0;
    bool allOk = true;
    for (const SizeCase& c : {SizeCase{"1 MiB", small}, SizeCase{"64 MiB", inPath}, SizeCase{"256 MiB", big}}) {
        const std::string con = dir + "/peak.qslproj", back = dir + "/peak.card";
        unlink(con.c_str());
        unlink(back.c_str());
        const Peak pc = measurePeak(self, "c", c.path, con);
        const Peak pd = measurePeak(self, "d", con, back);
        worst = std::max({worst, pc.deltaKiB, pd.deltaKiB});
        allOk = allOk && pc.ok && pd.ok;
        std::printf("%-10s %10.2f MiB %10.2f MiB\n", c.name, pc.deltaKiB / 1024.0, pd.deltaKiB / 1024.0);
        unlink(con.c_str());
        unlink(back.c_str());
    }
    std::printf("largest: %.2f MiB (goal: below 16 MiB)%s\n", worst / 1024.0, allOk ? "" : "  [a measurement failed]");
    PrintRatio("largest peak memory of an export", worst / 1024.0, "the 16 MiB limit", 16, "MiB", 1.0);

    for (const std::string& f : {inPath, conPath, outPath, small, big})
        unlink(f.c_str());
    rmdir(dir.c_str());
    return same && sizes && allOk ? 0 : 1;
}
