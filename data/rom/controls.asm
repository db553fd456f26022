; The controller: four buttons on the sound chip's I/O port, two pots on the
; comparator.

; Vec_Btn_State = the buttons held, 1 = pressed. A changed.
read_buttons
        LDA   #PSG_PORT
        JSR   psg_read
        COMA
        ANDA  #$0F
        STA   Vec_Btn_State
        RTS

; Vec_Joy_1_X and Vec_Joy_1_Y = the pots as signed values, -127 to 127.
read_joystick
        LDA   #ORB_POT_X
        BSR   read_pot
        STA   Vec_Joy_1_X
        LDA   #ORB_POT_Y
        BSR   read_pot
        STA   Vec_Joy_1_Y
        RTS

; A = port B value that routes a pot to the comparator. Successive approximation:
; each trial value goes on the DAC, and the comparator says whether the pot is above
; it. Returns A = the largest value below the pot, minus 127. B changed.
read_pot
        STA   <VIA_ORB
        LDA   #$80
        STA   rom_joy_bit
        CLR   rom_joy_val
rp_try
        LDA   rom_joy_val
        ORA   rom_joy_bit
        TFR   A,B
        EORA  #$80                ; the DAC shows the port value with bit 7 inverted
        STA   <VIA_ORA
        LDA   <VIA_ORB
        BITA  #$20
        BEQ   rp_below
        STB   rom_joy_val
rp_below
        LSR   rom_joy_bit
        BNE   rp_try
        LDA   rom_joy_val
        SUBA  #127
        LDB   #ORB_HOLD
        STB   <VIA_ORB
        RTS
