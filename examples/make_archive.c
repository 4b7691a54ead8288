/*
 * Makes the archive example's data with libzip: a fresh key in KEY-FILE,
 * readable by its owner alone, and ARCHIVE holding the FILEs (under their
 * own names), each enciphered with that key by WinZip AES-256.
 *   make_archive KEY-FILE ARCHIVE FILE...
 * The key is 12 characters, as many as tovra_media takes of a key.
 *
 * Build it with libzip's pkg-config file:
 *   cc make_archive.c $(pkg-config --cflags --libs libzip) -o make_archive
 */
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <zip.h>

#define KEY_LENGTH 12

/* KEY_LENGTH characters of 64, each from one byte of the system's random
   source (256 is a multiple of 64, so every character is as likely). */
static int make_key(char* key) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    unsigned char bytes[KEY_LENGTH];
    FILE* random = fopen("/dev/urandom", "rb");
    int i, got = random != NULL && fread(bytes, 1, sizeof bytes, random) == sizeof bytes;
    if (random != NULL) fclose(random);
    if (!got) return -1;
    for (i = 0; i < KEY_LENGTH; ++i) key[i] = alphabet[bytes[i] % 64];
    key[KEY_LENGTH] = '\0';
    return 0;
}

static int write_key(const char* path, const char* key) {
    FILE* file;
    int written;
    mode_t mask = umask(077);
    file = fopen(path, "w");
    umask(mask);
    if (file == NULL) return -1;
    written = fprintf(file, "%s\n", key) > 0;
    return fclose(file) == 0 && written ? 0 : -1;
}

int main(int argc, char** argv) {
    char key[KEY_LENGTH + 1];
    zip_t* archive;
    int error, i;

    if (argc < 4) {
        fprintf(stderr, "usage: make_archive KEY-FILE ARCHIVE FILE...\n");
        return 2;
    }
    if (make_key(key) != 0 || write_key(argv[1], key) != 0) {
        fprintf(stderr, "make_archive: no key could be made in %s\n", argv[1]);
        return 1;
    }
    archive = zip_open(argv[2], ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == NULL) {
        fprintf(stderr, "make_archive: %s cannot be written\n", argv[2]);
        return 1;
    }
    for (i = 3; i < argc; ++i) {
        const char* name = strrchr(argv[i], '/') ? strrchr(argv[i], '/') + 1 : argv[i];
        zip_source_t* source = zip_source_file(archive, argv[i], 0, -1); /* -1: the whole file */
        zip_int64_t index = source ? zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0 || zip_file_set_encryption(archive, (zip_uint64_t)index, ZIP_EM_AES_256, key) != 0) {
            fprintf(stderr, "make_archive: %s: %s\n", argv[i], zip_strerror(archive));
            if (source != NULL && index < 0) zip_source_free(source);
            zip_discard(archive);
            return 1;
        }
    }
    if (zip_close(archive) != 0) {
        fprintf(stderr, "make_archive: %s: %s\n", argv[2], zip_strerror(archive));
        zip_discard(archive);
        return 1;
    }
    return 0;
}
