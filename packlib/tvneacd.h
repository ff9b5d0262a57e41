/* tvneacd: the compression library of Kardolan.
 * Loaded by full path from the program folder (libtvneacd.so) with dlopen/QLibrary.
 *
 * Both functions take zero-terminated 8-bit strings: file names in the local
 * encoding (UTF-8) and the caller's error buffer of 1024 bytes. They return
 * 0xFFFF on success and 0 on failure; on failure errorText receives the message
 * (cut to fit 1024 bytes with its terminating zero, never inside a UTF-8
 * character); on success it is not touched. errorText may be null. */
#ifndef TVNEACD_H
#define TVNEACD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TVNEACD_ERROR_BUFFER_SIZE 1024

/* Packs the plain file sourceFile into a new container containerFile at level 2. */
__attribute__((visibility("default"))) uint16_t cdCompress(const char* sourceFile, const char* containerFile,
                                                           char* errorText);
/* Expands the container containerFile (or copies a file that is not one) into destinationFile. */
__attribute__((visibility("default"))) uint16_t cdDecompress(const char* containerFile, const char* destinationFile,
                                                             char* errorText);

/* Named entries: extra files carried in the container's DataOffset bytes,
 * which every reader skips, so cdDecompress (also of older versions) still
 * expands exactly sourceFile's content.
 * cdCompressWithEntry packs sourceFile as cdCompress does, and entryFile as
 * the entry entryName (1..64 ASCII characters). */
__attribute__((visibility("default"))) uint16_t cdCompressWithEntry(const char* sourceFile, const char* entryName,
                                                                    const char* entryFile, const char* containerFile,
                                                                    char* errorText);
/* Expands the entry entryName of containerFile into destinationFile. A file
 * without that entry (no container, no entries, other names) succeeds and
 * creates no destination; a damaged entry area fails. */
__attribute__((visibility("default"))) uint16_t cdDecompressEntry(const char* containerFile, const char* entryName,
                                                                  const char* destinationFile, char* errorText);

typedef uint16_t (*TcdCompress)(const char*, const char*, char*);
typedef uint16_t (*TcdDecompress)(const char*, const char*, char*);
typedef uint16_t (*TcdCompressWithEntry)(const char*, const char*, const char*, const char*, char*);
typedef uint16_t (*TcdDecompressEntry)(const char*, const char*, const char*, char*);

#ifdef __cplusplus
}
#endif

#endif
