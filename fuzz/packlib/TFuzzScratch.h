// The library reads and writes files by name: each fuzz target gets a
// scratch folder of its own (under TMPDIR, /dev/shm keeps it off the disk)
// holding an input file and an output file, removed when the run ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

class TFuzzScratch {
public:
    // Call from LLVMFuzzerInitialize; prefix names the folder.
    static void Create(const char* prefix, const char* input, const char* output)
    {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data()))
            std::abort();
        Dir() = buf.data();
        Input() = Dir() + "/" + input;
        Output() = Dir() + "/" + output;
        std::atexit([] {
            ::unlink(Input().c_str());
            ::unlink(Output().c_str());
            ::rmdir(Dir().c_str());
        });
    }
    // The input file holding data.
    static void WriteInput(const uint8_t* data, size_t size)
    {
        if (FILE* f = std::fopen(Input().c_str(), "wb")) {
            if (size)
                std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    static std::string& Input()
    {
        static std::string name;
        return name;
    }
    static std::string& Output()
    {
        static std::string name;
        return name;
    }

private:
    static std::string& Dir()
    {
        static std::string name;
        return name;
    }
};
