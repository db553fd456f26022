; A stand-in system ROM for tests that look at a cartridge alone: 8 KB at 0xE000
; whose reset vector starts the cartridge at 0x0000 at once, with nothing of the
; built-in system ROM's own start-up in between.
        ORG     $E000
boot    JMP     $0000

        ORG     $FFFE
        FDB     boot
