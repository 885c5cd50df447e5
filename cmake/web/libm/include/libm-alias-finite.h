// glibc's symbol aliases: glibc-shim.h names the functions instead.
