# shellcheck shell=bash disable=SC2034
# How the C library's allocator should serve the game. For run.sh and the benchmarks to source.
#
# A new screen decodes tens of megabytes of pictures, on several threads. Given mappings of their own, those
# buffers go back to the system instead of lingering in each thread's heap, and in huge pages they are quick to get.
allocator_tunables=glibc.malloc.mmap_threshold=524288:glibc.malloc.hugetlb=1
