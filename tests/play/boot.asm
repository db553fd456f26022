; A stand-in system ROM for the window tests: 8 KB at 0xE000 whose reset vector
; starts the cartridge at 0x0000 at once. The built-in image only loops until our
; own system ROM lands, so the cartridge tests pass this one with -b.
        ORG     $E000
boot    JMP     $0000

        ORG     $FFFE
        FDB     boot
